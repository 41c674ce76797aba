// server/auth/auth_methods.h: the calls of the authentication modules: emailIdp, jwtRefresh,
// auth_core.status, and the signed-in author's profile.
#pragma once

namespace brevadine::server {

class Accounts;
class Dispatcher;
class RecordStore;
class Sessions;

void addAuthMethods(Dispatcher &dispatcher, Accounts &accounts, Sessions &sessions, RecordStore &records);

} // namespace brevadine::server

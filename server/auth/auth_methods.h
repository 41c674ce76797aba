// server/auth/auth_methods.h: the calls of the authentication modules: emailIdp, jwtRefresh,
// auth_core.status, and the signed-in author's profile.
#pragma once

namespace brevadine::server {

class Accounts;
class Dispatcher;
class PasswordWorker;
class RecordStore;
class Sessions;
class SignInThrottle;

// Passwords are derived and hashed on `worker`; failed sign-ins and password resets count
// against `throttle`. New passwords are hashed with `iterations`.
void addAuthMethods(Dispatcher &dispatcher, Accounts &accounts, Sessions &sessions, RecordStore &records,
                    SignInThrottle &throttle, PasswordWorker &worker, int iterations);

} // namespace brevadine::server

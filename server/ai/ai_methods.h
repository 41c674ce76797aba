// server/ai/ai_methods.h: the author's AI platforms and the AI methods, each forwarding one
// request to a model provider. The provider is awaited between the call's steps, outside any
// transaction, so a slow model holds up no other call.
#pragma once

namespace brevadine::server {

class AiKeys;
class Dispatcher;
class ModelClient;
class RecordStore;

void addAiKeyMethods(Dispatcher &dispatcher, RecordStore &records, AiKeys &keys, ModelClient &models);
void addAiWritingMethods(Dispatcher &dispatcher, RecordStore &records, AiKeys &keys, ModelClient &models);
void addNameGeneratorMethods(Dispatcher &dispatcher, RecordStore &records, AiKeys &keys, ModelClient &models);
void addCoverArtMethods(Dispatcher &dispatcher, RecordStore &records, AiKeys &keys, ModelClient &models);

inline void addAiMethods(Dispatcher &dispatcher, RecordStore &records, AiKeys &keys, ModelClient &models)
{
    addAiKeyMethods(dispatcher, records, keys, models);
    addAiWritingMethods(dispatcher, records, keys, models);
    addNameGeneratorMethods(dispatcher, records, keys, models);
    addCoverArtMethods(dispatcher, records, keys, models);
}

} // namespace brevadine::server

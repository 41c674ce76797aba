// protocol/generator/main.cpp: protogen, which turns record schemas, endpoint declarations and
// app event declarations into C++ at build time.
//
//   protogen --set NAME --namespace NS --include-prefix DIR --output OUT [--endpoints F]... file.schema...
//   protogen --events --namespace NS --include-prefix DIR --output OUT file.events...
#include "emitter.h"
#include "endpoint_emitter.h"
#include "event_emitter.h"

#include <cstring>
#include <iostream>

int main(int argc, char **argv)
{
    protogen::EmitOptions options;
    std::vector<std::string> inputs;
    std::vector<std::string> endpointInputs;
    bool events = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "protogen: " << argument << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (argument == "--set")
            options.setName = value();
        else if (argument == "--namespace")
            options.cppNamespace = value();
        else if (argument == "--include-prefix")
            options.includePrefix = value();
        else if (argument == "--output")
            options.outputDir = value();
        else if (argument == "--endpoints")
            endpointInputs.push_back(value());
        else if (argument == "--events")
            events = true;
        else
            inputs.push_back(argument);
    }
    if ((options.setName.empty() && !events) || options.cppNamespace.empty() || options.includePrefix.empty()
        || options.outputDir.empty() || inputs.empty()) {
        std::cerr << "usage: protogen --set NAME --namespace NS --include-prefix DIR --output OUT [--endpoints F]... file.schema...\n"
                     "       protogen --events --namespace NS --include-prefix DIR --output OUT file.events...\n";
        return 2;
    }
    try {
        if (events) {
            std::vector<protogen::EventFile> files;
            for (const std::string &input : inputs)
                files.push_back(protogen::parseEventFile(input));
            protogen::emitEvents(files, options);
            return 0;
        }
        std::vector<protogen::SchemaFile> files;
        for (const std::string &input : inputs)
            files.push_back(protogen::parseSchemaFile(input));
        protogen::dropShadowedStubs(files);
        protogen::checkSchemaSet(files);
        protogen::emitSchemaSet(files, options);
        if (!endpointInputs.empty()) {
            std::vector<protogen::EndpointFile> endpoints;
            for (const std::string &input : endpointInputs)
                endpoints.push_back(protogen::parseEndpointFile(input));
            protogen::checkEndpoints(endpoints, files);
            protogen::emitEndpoints(endpoints, files, options);
        }
    } catch (const std::exception &error) {
        std::cerr << "protogen: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

// server/main.cpp: brevadine-server, the local server on its own. The first line on stdout is
// the port it listens on, so that a script that asked for port 0 can read it.
#include "server/local_server.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brevadine-server"));
    using namespace brevadine::server;

    const ParsedOptions parsed = parseServerOptions(QCoreApplication::arguments().mid(1));
    if (parsed.helpRequested) {
        std::fputs(serverUsage().toUtf8().constData(), stdout);
        return 0;
    }
    if (parsed.error) {
        std::fprintf(stderr, "brevadine-server: %s\n%s", parsed.error->toUtf8().constData(),
                     serverUsage().toUtf8().constData());
        return 2;
    }
    LocalServer server(parsed.options);
    try {
        const quint16 port = server.start();
        std::printf("%u\n", unsigned(port));
        std::fflush(stdout);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "brevadine-server: %s\n", error.what());
        return 1;
    }
    return application.exec();
}

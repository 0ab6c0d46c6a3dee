#include "cli/programarguments.h"

#include <QCoreApplication>
#include <QStringDecoder>

QStringList programArguments([[maybe_unused]] int argc, [[maybe_unused]] char *argv[])
{
#ifdef Q_OS_WIN
    return QCoreApplication::arguments();
#else
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        QStringDecoder decode(QStringDecoder::System, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        arguments << decode(QByteArrayView(argv[i]));
    }
    return arguments;
#endif
}

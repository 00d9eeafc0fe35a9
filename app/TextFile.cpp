/*
 * Loads a text file of at most Limit bytes and returns it with every line break turned into "\n"
 * and no trailing break.
 */
#include "TextFile.h"

#include <QFile>
#include <QStringDecoder>

#include <stdexcept>

QString ReadTextLines(const QString& Name, qint64 Limit)
{
    QFile file(Name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("Cannot open file " + Name).toStdString());
    // Asking for one byte more than Limit tells an oversized file from one of exactly Limit bytes
    // without reading it all.
    const QByteArray bytes = file.read(Limit + 1);
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(("Cannot read file " + Name).toStdString());
    if (bytes.size() > Limit)
        throw std::runtime_error(
            ("File " + Name + " is too large to show (more than %1 bytes)").arg(Limit).toStdString());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    // Any invalid UTF-8 byte makes the whole file decode as Latin-1, never a mix of the two.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    // CR LF is replaced first so it becomes one break, not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);  // the last line's end starts no further line
    return text;
}

// The batch protocol's JSON beside Qt's QJsonDocument, which velmora-cli's batch mode used
// before the protocol left Qt: scripts must get the same answers, byte for byte. The input is
// one JSON text. Both readers must stop at the same fault and offset, or hold the same
// members in the same order with the same string values (a byte order mark dropped alike),
// and find the same member for every key looked up. Read as UTF-16 code units, the input is
// also one text, which both writers must write alike, lone surrogates included.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <string>

#include "batch/jsonreader.h"
#include "batch/jsonwriter.h"
#include "tests/fuzz/invariant.h"

namespace {

std::u16string fromQString(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString toQString(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), static_cast<qsizetype>(text.size()));
}

std::u16string subject(const QByteArray &bytes)
{
    return fromQString(QString::fromLatin1(bytes));
}

// What a lookup by key found: nothing, a value that is no string, or the string.
std::u16string lookupOf(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return u"<none>";
    if (!value.isString())
        return u"<other>";
    // Appended, not u"=" + text: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal + string.
    std::u16string found(1, u'=');
    found += fromQString(value.toString());
    return found;
}

std::u16string lookupOf(const batch::JsonObject &object, std::u16string_view key)
{
    const batch::JsonMember *member = object.find(key);
    return !member ? u"<none>" : member->string ? u"=" + *member->string : u"<other>";
}

void compareReaders(const QByteArray &text)
{
    QJsonParseError qtError;
    const QJsonDocument qt = QJsonDocument::fromJson(text, &qtError);
    const batch::JsonDocument ours = batch::readJson(std::string_view(text.constData(), text.size()));
    require(QString::fromLatin1(batch::jsonErrorText(ours.error).data(),
                                static_cast<qsizetype>(batch::jsonErrorText(ours.error).size()))
                    == qtError.errorString()
                && static_cast<qsizetype>(ours.offset) == qtError.offset,
            "the same fault at the same offset", subject(text));
    require(ours.isObject == qt.isObject(), "an object exactly when Qt reads one", subject(text));
    if (!ours.isObject)
        return;

    const QJsonObject object = qt.object();
    const std::vector<batch::JsonMember> &members = ours.object.members();
    require(static_cast<qsizetype>(members.size()) == object.size(), "as many members", subject(text));
    std::size_t i = 0;
    for (auto it = object.begin(); it != object.end(); ++it, ++i) {
        const batch::JsonMember &member = members[i];
        require(member.key == fromQString(it.key()), "the same keys in the same order", subject(text));
        const QJsonValue value = it.value();
        require(value.isString() == member.string.has_value()
                    && (!value.isString() || fromQString(value.toString()) == *member.string),
                "the same values", subject(text));
        require(lookupOf(object, it.key()) == lookupOf(ours.object, member.key), "a key finds the same member",
                subject(text));
        require(lookupOf(object, toQString(member.storedKey)) == lookupOf(ours.object, member.storedKey),
                "a key as written finds the same member", subject(text));
    }
    for (const char16_t *key : {u"", u"action", u"\u0000", u"\uFEFF"})
        require(lookupOf(object, toQString(key)) == lookupOf(ours.object, key), "a name finds the same member",
                subject(text));
}

void compareWriters(const QByteArray &bytes)
{
    std::u16string text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text += static_cast<char16_t>(static_cast<std::uint8_t>(bytes[i]) | static_cast<std::uint8_t>(bytes[i + 1]) << 8);
    const QByteArray qt = QJsonDocument(QJsonObject{{"t", toQString(text)}, {"n", QJsonValue::Null}})
                              .toJson(QJsonDocument::Compact);
    const std::string ours = batch::JsonValue::object({{"t", text}, {"n", batch::JsonValue()}}).compact();
    require(ours == qt.toStdString(), "a text is written as Qt writes it", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    compareReaders(bytes);
    compareWriters(bytes);
    return 0;
}

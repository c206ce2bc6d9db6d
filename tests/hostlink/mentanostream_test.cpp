/*
 * Tests the message stream of the host link. Integers are four bytes, least significant first;
 * texts are a length followed by one byte per character; flags are one byte; parameter lists are
 * lines ended by CRLF. Reads check the bytes left and throw EReadError rather than run past the
 * end. Entities and replies are copied through WriteToStream, ReadFromStream, Assign and
 * AssignReply. The last test holds each message code to the table in the protocol page.
 */
#include "hostlink/talverademon.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>

namespace {

// Each int is cut to a char, so values such as 0xFE become single raw bytes.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(char(value));
    return bytes;
}

TEST(MentanoStreamTest, EncodingsAreLittleEndianWithLengthPrefixedText)
{
    TMentanoMessageStream stream;
    stream.WriteInt32(-2);
    stream.WriteString(QStringLiteral("Ä1"));
    stream.WriteFlag(true);
    // -2 is FE FF FF FF in two's complement; Ä1 is the length 2 followed by the single bytes C4
    // and 31; true is the byte 1.
    EXPECT_EQ(stream.Content(), Bytes({0xFE, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 0xC4, '1', 1}));
    // Writing leaves the position at the end, so it is rewound before reading back.
    stream.SetPosition(0);
    EXPECT_EQ(stream.ReadInt32(), -2);
    EXPECT_EQ(stream.ReadString(), QStringLiteral("Ä1"));
    EXPECT_TRUE(stream.ReadFlag());
}

TEST(MentanoStreamTest, ShortAndNegativeInputsReadSafely)
{
    TMentanoMessageStream stream;
    stream.SetContent(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 'x'}));
    // 0xFFFFFFFF read as a signed length is -1, so no text is read and the x stays unread.
    EXPECT_EQ(stream.ReadString(), QString()) << "a negative length reads as empty";
    EXPECT_EQ(stream.Position(), 4) << "and consumes only its four bytes";
    stream.SetContent(Bytes({9, 0, 0, 0, 'a', 'b'}));
    try {
        // A length of 9 with only two bytes left must throw, not return a short text.
        stream.ReadString();
        FAIL() << "a string longer than the payload";
    } catch (const EReadError& error) {
        EXPECT_STREQ(error.what(), "Stream read error");
    }
    stream.SetContent(Bytes({1, 2}));
    EXPECT_THROW(stream.ReadInt32(), EReadError);
    EXPECT_EQ(stream.Position(), 0) << "a failed read consumes nothing";
}

TEST(MentanoStreamTest, ParameterListsSplitAtAnyLineEnd)
{
    TMentanoMessageStream stream;
    stream.WriteParams({QStringLiteral("prog"), QStringLiteral("/a b"), QString()});
    // Each item, the empty last one too, is followed by CRLF.
    EXPECT_EQ(stream.Content(), QByteArray("prog\r\n/a b\r\n\r\n"));
    stream.SetPosition(0);
    // The final CRLF closes the third item rather than starting a fourth, empty one.
    EXPECT_EQ(stream.ReadParams(), (QStringList{"prog", "/a b", ""}));
    stream.SetContent("one\rtwo\nthree\r\nfour");
    // CR alone, LF alone and CRLF each end a line, and text after the last break is still an item.
    EXPECT_EQ(stream.ReadParams(), (QStringList{"one", "two", "three", "four"}));
}

TEST(MentanoStreamTest, EntitiesRoundTripAndAssign)
{
    TEntity entity;
    entity.Handle = 0xABCD1234;
    entity.LockHandle = 7;
    entity.ExeName = QStringLiteral("/usr/bin/quadrilo");
    entity.Title = QStringLiteral("Quadrilo");
    TMentanoMessageStream stream;
    entity.WriteToStream(stream);
    stream.SetPosition(0);
    TEntity copy;
    copy.ReadFromStream(stream);
    EXPECT_EQ(copy.Handle, entity.Handle);
    EXPECT_EQ(copy.LockHandle, 7u);
    EXPECT_EQ(copy.ExeName, entity.ExeName);
    EXPECT_EQ(copy.Title, entity.Title);
    copy.Assign(nullptr);
    EXPECT_EQ(copy.Title, entity.Title) << "assigning nothing changes nothing";

    TMentanoMessageStream reply;
    reply.StampTime = 5;
    reply.StampDate = 6;
    reply.Code = dmReply;
    reply.Sender.Handle = 9;
    reply.SetContent("abc");
    TMentanoMessageStream target;
    // AssignReply takes stamps, code, sender and content from the reply and leaves the position at
    // 0, so the content reads from its start.
    target.AssignReply(reply);
    EXPECT_EQ(target.StampTime, 5);
    EXPECT_EQ(target.Sender.Handle, 9u);
    EXPECT_EQ(target.Content(), "abc");
    EXPECT_EQ(target.Position(), 0);
}

TEST(MentanoStreamTest, StampsCountMillisecondsAndDaysFromYearOne)
{
    int32_t time = -1, date = -1;
    // time is milliseconds since midnight, hence below 86400000; date is the day count StampDate
    // gives for today.
    StampNow(time, date);
    EXPECT_GE(time, 0);
    EXPECT_LT(time, 86400000);
    EXPECT_EQ(date, StampDate(QDate::currentDate()));
    EXPECT_EQ(StampDate(QDate(1, 1, 1)), 1);
    // 1 January of year 1 is day 1, which makes 1 January 2000 day 730120.
    EXPECT_EQ(StampDate(QDate(2000, 1, 1)), 730120);
    // A known code gives its name, an unknown one its decimal digits.
    EXPECT_EQ(MessageCodeName(4101), "dmParams");
    EXPECT_EQ(MessageCodeName(5000), "5000");
}

// The codes on the wire are the ones the page for host authors gives, each
// under its name: hosts written from that page must understand us.
TEST(MessageCodeTest, EveryCodeIsTheOneOfTheHostProtocolPage)
{
    QFile page(QStringLiteral(QUADRILO_SOURCE_DIR "/docs/hostlink.md"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly | QIODevice::Text));
    std::map<QString, uint32_t> documented;
    // Matches table rows of the form "| name | number |", capturing the name and the decimal code.
    const QRegularExpression row(QStringLiteral("^\\| (dm\\w+) \\| (\\d+) \\|"));
    while (!page.atEnd()) {
        const QRegularExpressionMatch match = row.match(QString::fromUtf8(page.readLine()));
        if (match.hasMatch())
            documented[match.captured(1)] = match.captured(2).toUInt();
    }
    const std::map<QString, uint32_t> ours = {
        {"dmQuit", dmQuit},           {"dmReply", dmReply},         {"dmRegister", dmRegister},
        {"dmUnregister", dmUnregister}, {"dmFindEntity", dmFindEntity}, {"dmParams", dmParams},
        {"dmExecute", dmExecute},     {"dmFetchFile", dmFetchFile}, {"dmQueryPath", dmQueryPath},
        {"dmQueryText", dmQueryText}, {"dmQueryValue", dmQueryValue},
    };
    // Comparing whole maps fails on a differing code as well as on a name found in only one of the
    // two.
    EXPECT_EQ(documented, ours);
    for (const auto& [name, code] : documented)
        EXPECT_EQ(MessageCodeName(code), name);
}

} // namespace

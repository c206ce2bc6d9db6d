#include "app/application.h"
#include "app/commandline.h"
#include "platform/dialogs.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

TEST(CommandLineTest, OptionsAndTheirErrors)
{
    struct Case {
        QStringList arguments;
        TCommandLine::Mode mode;
        int function, width, tab;
    };
    const Case cases[] = {
        {{}, TCommandLine::Window, 1, 50, 1},
        {{"--table", "3"}, TCommandLine::Table, 3, 50, 1},
        {{"--snapshot", "a.png", "--function", "4", "--width", "7", "--tab", "2"}, TCommandLine::Snapshot, 4, 7, 2},
        {{"--help"}, TCommandLine::Help, 1, 50, 1},
        {{"--table", "5"}, TCommandLine::Error, 1, 50, 1},
        {{"--table"}, TCommandLine::Error, 1, 50, 1},
        {{"--snapshot"}, TCommandLine::Error, 1, 50, 1},
        {{"--snapshot", "a.png", "--width", "201"}, TCommandLine::Error, 1, 50, 1},
        {{"--snapshot", "a.png", "--tab", "3"}, TCommandLine::Error, 1, 50, 1},
        {{"--width", "7"}, TCommandLine::Error, 1, 7, 1},
        {{"--bogus"}, TCommandLine::Error, 1, 50, 1},
    };
    for (const Case& c : cases) {
        const TCommandLine result = ParseCommandLine(c.arguments);
        EXPECT_EQ(result.Action, c.mode) << c.arguments.join(' ').toStdString();
        if (result.Action == TCommandLine::Error) {
            EXPECT_FALSE(result.Message.isEmpty());
            continue;
        }
        EXPECT_EQ(result.Function, c.function) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(result.Width, c.width);
        EXPECT_EQ(result.Tab, c.tab);
    }
    EXPECT_EQ(ParseCommandLine({"--table", "x"}).Message, "--table needs a function number from 0 to 4, not \"x\"");
}

TEST(ApplicationTest, AnExceptionInAnEventIsShownAndTheProgramGoesOn)
{
    QStringList errors;
    const TMessageBoxHandler previous = SetMessageBoxHandler([&](TMessageBoxKind kind, const QString& text) {
        EXPECT_EQ(kind, TMessageBoxKind::Error);
        errors << text;
    });
    EXPECT_FALSE(DeliverGuarded([]() -> bool { throw std::runtime_error("no timer available"); }));
    EXPECT_TRUE(DeliverGuarded([] { return true; }));
    SetMessageBoxHandler(previous);
    EXPECT_EQ(errors, QStringList{"no timer available"});
}

} // namespace

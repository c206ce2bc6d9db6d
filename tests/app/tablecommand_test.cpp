/*
 * Runs PrintErrorTable on a function number given as text, capturing its status and both streams
 * as strings through Table. It then checks the tab-separated lines for good input, and status 2
 * with a message for bad input.
 */
#include "app/tablecommand.h"

#include <QStringList>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

struct TableRun {
    int status;
    QString out, err;
};

TableRun Table(const QString& argument)
{
    TableRun run;
    QTextStream out(&run.out), err(&run.err);
    run.status = PrintErrorTable(argument, out, err);
    // QTextStream buffers its writes; flushing moves that text into run.out and run.err before the
    // tests read them.
    out.flush();
    err.flush();
    return run;
}

TEST(TableCommandTest, PrintsOneTabSeparatedLinePerWidth)
{
    const TableRun run = Table("1");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.err.isEmpty());
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 200);
    EXPECT_EQ(lines[0], "1\t449.7\t-0.0778");
    EXPECT_EQ(lines[6], "7\t447.6\t-0.5440");
    EXPECT_EQ(lines[49], "50\t432.5\t-3.8889");
    EXPECT_EQ(lines[199], "200\t380.0\t-15.5556");
}

TEST(TableCommandTest, RefusesABadFunctionWithStatusTwo)
{
    for (const char* bad : {"5", "-1", "x", "", "1.5"}) {
        const TableRun run = Table(bad);
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_TRUE(run.out.isEmpty()) << bad;
        EXPECT_TRUE(run.err.contains("function number from 0 to 4")) << bad;
    }
}

} // namespace

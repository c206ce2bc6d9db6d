/*
 * Checks that a control's accessible interface takes its texts from a function set with
 * SetAccessibleTextSource, while the control itself still answers role, name, value and range.
 * Texts from the source are worked out each time they are asked for, so a value set through the
 * accessible interface shows in the next description. A change notice asks the source nothing
 * while no reader is active. A source set to null, or a control that is destroyed, takes the
 * source away.
 */
#include "platform/accessiblewidget.h"
#include "platform/scrollbar.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Gives the interface Qt builds for the object; the tests check it against null once and then use
// it directly.
QAccessibleInterface* Accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

TEST(AccessibleWidgetTest, ASourceGivesItsTextsAndTheControlTheRest)
{
    TScrollBar bar(Qt::Horizontal);
    bar.setRange(1, 200);
    bar.setSingleStep(1);
    bar.setValue(50);
    bar.setAccessibleName(QStringLiteral("Slice Width"));
    bar.setAccessibleDescription(QStringLiteral("its own"));
    int asked = 0;
    // The source counts its calls in asked and answers only Description; for every other kind it
    // gives an empty string, and the control's own name and value answer instead.
    SetAccessibleTextSource(&bar, [&](QAccessible::Text kind) {
        ++asked;
        return kind == QAccessible::Description ? QStringLiteral("width %1").arg(bar.value()) : QString();
    });
    QAccessibleInterface* iface = Accessible(&bar);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::ScrollBar);
    EXPECT_EQ(iface->text(QAccessible::Name), "Slice Width");
    EXPECT_EQ(iface->text(QAccessible::Description), "width 50");
    EXPECT_EQ(iface->text(QAccessible::Value), "50");

    // Worked out when asked: a reader reads the new value's text.
    QAccessibleValueInterface* value = iface->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->minimumValue().toInt(), 1);
    EXPECT_EQ(value->maximumValue().toInt(), 200);
    EXPECT_EQ(value->minimumStepSize().toInt(), 1);
    // Setting the value through the accessible interface moves the bar itself, so the next
    // Description is built again from bar.value(): 7 gives "width 7".
    value->setCurrentValue(7);
    EXPECT_EQ(bar.value(), 7);
    EXPECT_EQ(value->currentValue().toInt(), 7);
    EXPECT_EQ(iface->text(QAccessible::Description), "width 7");

    // Nothing is worked out for a reader that does not listen.
    ASSERT_FALSE(QAccessible::isActive());
    asked = 0;
    // No reader is active, so the notice must not call the source at all, and asked stays 0.
    NotifyAccessibleTextsChanged(&bar);
    EXPECT_EQ(asked, 0);

    // A null source removes it, and Description falls back to the text given to
    // setAccessibleDescription.
    SetAccessibleTextSource(&bar, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Description), "its own");
}

// A control made where a gone one was must not say the gone one's texts.
TEST(AccessibleWidgetTest, TheSourceGoesWithItsControl)
{
    const auto told = [](QAccessible::Text) { return QStringLiteral("told"); };
    auto gone = std::make_unique<TScrollBar>(Qt::Horizontal);
    const QObject* address = gone.get();
    // The source is tied to this bar only while the bar lives.
    SetAccessibleTextSource(gone.get(), told);
    EXPECT_EQ(Accessible(gone.get())->text(QAccessible::Description), "told");
    gone.reset();
    std::vector<std::unique_ptr<TScrollBar>> made;
    // Makes up to 100 new bars, stopping as soon as one is placed at the freed bar's address.
    for (int i = 0; i < 100 && (made.empty() || made.back().get() != address); ++i)
        made.push_back(std::make_unique<TScrollBar>(Qt::Horizontal));
    if (made.back().get() != address)
        GTEST_SKIP() << "no control was made at the gone one's address (a sanitizer holds freed memory back)";
    // A bar at a reused address must not find the old source; it has no description of its own, so
    // the text is empty.
    EXPECT_EQ(Accessible(made.back().get())->text(QAccessible::Description), "");
}

} // namespace

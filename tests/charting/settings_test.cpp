/*
 * Checks three settings objects, TDTLabel, TCrossHair and TTextLabel. It covers their defaults,
 * which setters call OnChange and when, how Assign copies between objects of one class and refuses
 * others, and how their properties and enumerations appear in the Qt meta-object system.
 * CountChanges hooks a counter onto OnChange, and each test reads that counter after a sequence of
 * setter calls.
 */
#include "charting/crosshair.h"
#include "charting/dtlabel.h"
#include "charting/textlabel.h"
#include "platform/errors.h"

#include <QMetaProperty>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

// Counts OnChange calls of a settings object.
template <class T> std::shared_ptr<int> CountChanges(T& object)
{
    // The counter lives in a shared_ptr captured by value, so the callback and the returned
    // pointer share one number. object is captured by reference and must outlive any setter call
    // that notifies.
    auto count = std::make_shared<int>(0);
    object.OnChange = [count, &object](QObject* sender) {
        // Every notification must name the object itself as its sender.
        EXPECT_EQ(sender, &object);
        ++*count;
    };
    return count;
}

TEST(DTLabelTest, NewObjectIsAllZero)
{
    TDTLabel label;
    EXPECT_EQ(label.TimeFormat(), tfHHMMSS);
    EXPECT_EQ(label.DateSeparator(), QChar(0));
    EXPECT_EQ(label.TimeSeparator(), QChar(0));
    EXPECT_EQ(label.YearLength(), ylNone);
    EXPECT_FALSE(label.MonthName());
    EXPECT_EQ(label.DateOrder(), doMMDDYY);
    EXPECT_EQ(label.DateForTime(), dtNone);
}

TEST(DTLabelTest, SomeSettersNotifyOnlyOnARealChange)
{
    struct SetterCase {
        const char* name;
        std::function<void(TDTLabel&)> setSameValue;
        int expectedNotifications;
    };
    // Each row sets a fresh object to the value it already holds. The first five setters compare
    // first and stay silent, while TimeFormat and DateOrder notify anyway.
    const SetterCase cases[] = {
        {"DateSeparator", [](TDTLabel& l) { l.SetDateSeparator(QChar(0)); }, 0},
        {"TimeSeparator", [](TDTLabel& l) { l.SetTimeSeparator(QChar(0)); }, 0},
        {"YearLength", [](TDTLabel& l) { l.SetYearLength(ylNone); }, 0},
        {"MonthName", [](TDTLabel& l) { l.SetMonthName(false); }, 0},
        {"DateForTime", [](TDTLabel& l) { l.SetDateForTime(dtNone); }, 0},
        {"TimeFormat", [](TDTLabel& l) { l.SetTimeFormat(tfHHMMSS); }, 1},
        {"DateOrder", [](TDTLabel& l) { l.SetDateOrder(doMMDDYY); }, 1},
    };
    for (const SetterCase& c : cases) {
        TDTLabel label;
        const auto count = CountChanges(label);
        c.setSameValue(label);
        EXPECT_EQ(*count, c.expectedNotifications) << c.name;
    }
    TDTLabel label;
    const auto count = CountChanges(label);
    // Two real changes give exactly two notifications.
    label.SetDateSeparator('/');
    label.SetMonthName(true);
    EXPECT_EQ(*count, 2);
}

TEST(DTLabelTest, DatePatternFollowsOrderYearAndMonthName)
{
    struct PatternCase {
        TDateOrder order;
        TYearLength year;
        bool monthName;
        const char* expected;
    };
    // The separator is quoted inside the pattern, a month name turns mm into mmm, and ylNone drops
    // the year. With doYYMMDD and no year, the month comes first.
    const PatternCase cases[] = {
        {doDDMMYY, ylYYYY, true, R"(dd"-"mmm"-"yyyy)"},
        {doMMDDYY, ylYY, false, R"(mm"-"dd"-"yy)"},
        {doYYMMDD, ylYYYY, false, R"(yyyy"-"mm"-"dd)"},
        {doDDMMYY, ylNone, true, R"(dd"-"mmm)"},
        {doMMDDYY, ylNone, false, R"(mm"-"dd)"},
        {doYYMMDD, ylNone, true, R"(mmm"-"dd)"},
    };
    for (const PatternCase& c : cases) {
        TDTLabel label;
        label.SetDateSeparator('-');
        label.SetDateOrder(c.order);
        label.SetYearLength(c.year);
        label.SetMonthName(c.monthName);
        EXPECT_EQ(label.DatePattern().toStdString(), c.expected);
    }
}

TEST(DTLabelTest, AssignTakesOverSettingsOfItsOwnClassOnly)
{
    TDTLabel source;
    source.SetDateSeparator('.');
    source.SetTimeSeparator(':');
    source.SetYearLength(ylYY);
    source.SetMonthName(true);
    source.SetDateOrder(doYYMMDD);
    source.SetDateForTime(dtAllTicks);
    source.SetTimeFormat(tfAMPM);
    TDTLabel target;
    const auto count = CountChanges(target);
    // Assign copies every setting yet notifies once, not once per field.
    target.Assign(&source);
    EXPECT_EQ(*count, 1);
    EXPECT_EQ(target.DatePattern(), source.DatePattern());
    EXPECT_EQ(target.TimeFormat(), tfAMPM);
    EXPECT_EQ(target.DateForTime(), dtAllTicks);
    EXPECT_EQ(target.TimeSeparator(), QChar(':'));

    TCrossHair other;
    // Assigning across classes throws EConvertError naming both classes. This holds in either
    // direction and for TTextLabel too.
    try {
        target.Assign(&other);
        FAIL() << "assigning a crosshair must raise";
    } catch (const EConvertError& error) {
        EXPECT_STREQ(error.what(), "Cannot assign a TCrossHair to a TDTLabel");
    }
    EXPECT_THROW(other.Assign(&target), EConvertError);
    TTextLabel label;
    EXPECT_THROW(label.Assign(&other), EConvertError);
}

TEST(CrossHairTest, DefaultsClampedLayerAndUnconditionalNotification)
{
    TCrossHair crosshair;
    EXPECT_EQ(crosshair.PosX(), 0);
    EXPECT_EQ(crosshair.Color(), clBlack);
    EXPECT_EQ(crosshair.Mode(), chOff);
    EXPECT_EQ(crosshair.LineType(), psSolid);
    EXPECT_EQ(crosshair.LineWid(), 1);
    EXPECT_EQ(crosshair.Layer(), 1);

    const auto count = CountChanges(crosshair);
    // Layer is clamped into 1..16: 0 becomes 1 and 20 becomes 16.
    crosshair.SetLayer(0);
    EXPECT_EQ(crosshair.Layer(), 1);
    crosshair.SetLayer(20);
    EXPECT_EQ(crosshair.Layer(), 16);
    crosshair.SetPosX(0);
    crosshair.SetMode(chOff);
    EXPECT_EQ(*count, 4) << "every setter notifies, even without a change";
}

TEST(TextLabelTest, DefaultsAndLayerOutsideTheLayersIgnored)
{
    TTextLabel label;
    EXPECT_EQ(label.PosX(), 100);
    EXPECT_EQ(label.PosY(), 10);
    EXPECT_EQ(label.ColorShadow(), clGray);
    EXPECT_EQ(label.Alignment(), taCenter);
    EXPECT_EQ(label.VerticalAlignment(), vaBottom);
    EXPECT_EQ(label.AttachToData(), tlamNone);
    EXPECT_EQ(label.ColorBkg(), clSilver);
    EXPECT_EQ(label.Mode(), tlsimple);
    EXPECT_TRUE(label.Visible());
    EXPECT_TRUE(label.Caption().isEmpty());

    const auto count = CountChanges(label);
    // TTextLabel instead ignores layers outside 1..16 without notifying, so Layer stays at its
    // default of 1.
    label.SetLayer(0);
    label.SetLayer(17);
    EXPECT_EQ(label.Layer(), 1);
    EXPECT_EQ(*count, 0);
    // 16 is accepted, and setting the empty caption again still notifies, so these three calls
    // count three.
    label.SetLayer(16);
    label.SetCaption("");
    label.SetFont(TFont{"Courier New", 20, fsItalic, clRed});
    EXPECT_EQ(label.Layer(), 16);
    EXPECT_EQ(label.Font().Name, "Courier New");
    EXPECT_EQ(*count, 3);
}

TEST(SettingsObjectsTest, PublishTheirPropertiesInOrderWithNamedEnumerations)
{
    const QMetaObject& meta = TTextLabel::staticMetaObject;
    QStringList names;
    // Starting at QObject's own property count skips the inherited properties, leaving
    // TTextLabel's own properties in their meta-object order.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta.propertyCount(); ++i)
        names << meta.property(i).name();
    EXPECT_EQ(names, (QStringList{"PosX", "PosY", "Layer", "ShadowDx", "ShadowDy", "ColorShadow", "Alignment",
                                  "VerticalAlignment", "AttachToData", "ColorBkg", "ColorBorder", "Transparent",
                                  "Font", "Caption", "Mode", "Visible"}));

    TTextLabel label;
    const QMetaProperty mode = meta.property(meta.indexOfProperty("Mode"));
    ASSERT_TRUE(mode.isEnumType());
    // Mode is a registered enumeration, so its stored int maps back to the key name. setProperty
    // also accepts an enum value wrapped in a QVariant.
    EXPECT_STREQ(mode.enumerator().valueToKey(mode.read(&label).toInt()), "tlsimple");
    EXPECT_TRUE(label.setProperty("Mode", QVariant::fromValue(tlShadow)));
    EXPECT_EQ(label.Mode(), tlShadow);

    const QMetaObject& crossMeta = TCrossHair::staticMetaObject;
    const QMetaProperty lineType = crossMeta.property(crossMeta.indexOfProperty("LineType"));
    ASSERT_TRUE(lineType.isEnumType());
    // LineType of TCrossHair is registered the same way, so its values have key names.
    EXPECT_STREQ(lineType.enumerator().valueToKey(psDashDot), "psDashDot");
}

} // namespace

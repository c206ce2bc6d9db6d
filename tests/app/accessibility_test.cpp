/*
 * Checks, through Qt's accessibility interfaces, what a screen reader gets from the started main
 * window and About box: the roles, names, texts and values of chosen controls, descriptions that
 * follow the slice width and the chosen function, the shape of the accessible tree with its single
 * focus, and the actions of tabs and links. Small helpers fetch an object's interface, read its
 * whole text, and walk the tree down from the application object while checking that parent and
 * child links agree. Most tests call the fixture's Start first. The About-box test instead queues
 * its reading on a zero-delay timer before Start, so the reading runs once Start processes events.
 */
#include "startedwindow.h"

#include "charting/axisruler.h"
#include "charting/graphpane.h"
#include "html/htmlviewer.h"
#include "widgets/dotmatrix.h"
#include "widgets/numpanel.h"

#include <QAccessible>
#include <QGroupBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>

namespace {

// What a screen reader meets in the started program, read through the same
// interfaces that the platform's accessibility bridge reads.
using AccessibilityTest = StartedWindowTest;

QAccessibleInterface* Accessible(QObject* object)
{
    // The tests use the returned pointer without a null check, so every object passed here must
    // have an interface.
    return QAccessible::queryAccessibleInterface(object);
}

QString TextOf(QAccessibleInterface* iface)
{
    QAccessibleTextInterface* text = iface->textInterface();
    // Reads from offset 0 up to the character count. An object without a text interface yields a
    // marker string rather than an empty one, so an expected text can never match by accident.
    return text ? text->text(0, text->characterCount()) : QStringLiteral("<no text interface>");
}

// Every interface below `iface`, depth first.
void Walk(QAccessibleInterface* iface, QList<QAccessibleInterface*>& all)
{
    // Each parent is added before its children, which gives a depth-first pre-order.
    all << iface;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        // An ASSERT inside a void helper returns only from this call, so the walk of the rest of
        // the tree goes on past a missing child.
        ASSERT_NE(child, nullptr) << "child " << i << " of " << iface->text(QAccessible::Name).toStdString();
        // Each child must report its own index and point back to this parent, so walking down and
        // walking up give the same tree.
        EXPECT_EQ(iface->indexOfChild(child), i);
        EXPECT_EQ(child->parent(), iface) << child->text(QAccessible::Name).toStdString();
        Walk(child, all);
    }
}

QList<QAccessibleInterface*> Tree()
{
    QList<QAccessibleInterface*> all;
    // The walk starts at the application object, so every top-level window that it exposes is
    // included.
    Walk(Accessible(qApp), all);
    return all;
}

QList<QAccessibleInterface*> Focused()
{
    QList<QAccessibleInterface*> focused;
    // Every focused interface is collected rather than just the first match, so a second focus
    // shows up as a failed list comparison.
    for (QAccessibleInterface* iface : Tree())
        if (iface->state().focused)
            focused << iface;
    return focused;
}

TEST_F(AccessibilityTest, RolesTextsAndValuesAreThoseOfWhatShows)
{
    Start();
    struct Expected {
        QObject* object;
        QAccessible::Role role;
        QString name;
        QString text; // through the text interface; empty: none asked for
    };
    // Each row names one object, the role and name a reader hears, and, where it is not empty, the
    // text its text interface must return. For example, the area label is named with its caption
    // and value, "Calculated Area 432.5", but its text is the number alone.
    const Expected table[] = {
        {&form, QAccessible::Window, "Quadrilo", ""},
        {form.RLArea, QAccessible::StaticText, "Calculated Area 432.5", "432.5"},
        {form.RLSoll, QAccessible::StaticText, "Actual Area 450.0", "450.0"},
        {form.NLabSliceWIdth, QAccessible::StaticText, "Slice Width 50", "50"},
        {form.RC1, QAccessible::Chart, "Quadrilo", ""},
        {form.RCErr, QAccessible::Chart, "Error Function", ""},
        {form.SBarSliceWidth, QAccessible::ScrollBar, "Slice Width", ""},
        {&about, QAccessible::Dialog, "About", ""},
        {about.LblHomePage, QAccessible::Link, "Home page", ""},
    };
    for (const Expected& row : table) {
        QAccessibleInterface* iface = Accessible(row.object);
        EXPECT_EQ(iface->role(), row.role) << row.name.toStdString();
        EXPECT_EQ(iface->text(QAccessible::Name), row.name);
        // An empty expected text skips the text check, since rows such as the window and the
        // charts ask for none.
        if (!row.text.isEmpty()) {
            EXPECT_EQ(TextOf(iface), row.text) << row.name.toStdString();
        }
    }
    EXPECT_EQ(Accessible(form.NLabSliceWIdth)->valueInterface()->currentValue().toDouble(), 50);
    EXPECT_TRUE(TextOf(Accessible(form.HTMLView)).startsWith("The left Riemann sum"));
    EXPECT_EQ(Accessible(form.RC1)->text(QAccessible::Description), "increasing line, Slice Width 50, Calculated Area 432.5");
    // The chart must expose no accessible children, even though rulers are drawn inside it.
    EXPECT_EQ(Accessible(form.RC1)->childCount(), 0) << "the rulers inside are no controls";

    // What the reader is told with the focused scroll bar when it moves.
    EXPECT_EQ(Accessible(form.SBarSliceWidth)->text(QAccessible::Description), "Calculated Area 432.5, % Error -3.89");
    // Setting the value through the reader's interface must move the scroll bar the way a user
    // does. The label and area below then update from the same change: width 50 gives an area of
    // 432.5, and width 7 gives 447.6.
    Accessible(form.SBarSliceWidth)->valueInterface()->setCurrentValue(7);
    EXPECT_EQ(Accessible(form.SBarSliceWidth)->text(QAccessible::Description), "Calculated Area 447.6, % Error -0.54");
    EXPECT_EQ(Accessible(form.NLabSliceWIdth)->valueInterface()->currentValue().toDouble(), 7);
    EXPECT_EQ(TextOf(Accessible(form.NLabSliceWIdth)), "7");
    EXPECT_EQ(TextOf(Accessible(form.RLArea)), "447.6");

    // A translated caption is said as it stands, whatever placeholders it holds.
    form.SetRGFuncItems({"%1 %2", "increasing %3 %0"});
    // Changing the width after the captions are set makes the descriptions be built again with the
    // new captions.
    form.SBarSliceWidth->setValue(8);
    EXPECT_EQ(Accessible(form.RC1)->text(QAccessible::Description).toStdString(),
              "increasing %3 %0, Slice Width 8, Calculated Area " + TextOf(Accessible(form.RLArea)).toStdString());
    EXPECT_TRUE(Accessible(form.RCErr)->text(QAccessible::Description).startsWith("increasing %3 %0, Slice Width 8, "));
}

// Behind the About box of the first showing the window has drawn nothing yet:
// a reader meets no area and no error that it does not show.
TEST_F(AccessibilityTest, BehindTheFirstAboutBoxNoSumIsSaid)
{
    QStringList behindTheBox;
    // A zero-delay timer set before Start fires during Start's first event processing, while the
    // window still lies behind the About box.
    QTimer::singleShot(0, &form, [&] {
        for (QObject* control : std::initializer_list<QObject*>{form.SBarSliceWidth, form.RC1, form.RCErr})
            behindTheBox << Accessible(control)->text(QAccessible::Description);
    });
    Start();
    // All three descriptions must be empty while nothing has been drawn.
    EXPECT_EQ(behindTheBox, QStringList({"", "", ""}));
    // Once Start has returned, the sum is spoken.
    EXPECT_EQ(Accessible(form.SBarSliceWidth)->text(QAccessible::Description), "Calculated Area 432.5, % Error -3.89");
}

// A reader's toggle action checks a function without a click; the window, and
// what a reader reads of it, follow as they follow a click.
TEST_F(AccessibilityTest, AFunctionToggledByAReaderIsTheOneShown)
{
    Start();
    // Index 3 in the group's list of radio buttons is taken as the semicircle. value() returns
    // null when there are fewer buttons, and the next line catches that.
    QRadioButton* semicircle = form.RGFunc->findChildren<QRadioButton*>().value(3);
    ASSERT_NE(semicircle, nullptr);
    QAccessibleActionInterface* actions = Accessible(semicircle)->actionInterface();
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    // The toggle goes through the action interface alone, with no mouse event.
    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(form.FunctionIndex(), 3);
    // The actual area must already follow the new function when the toggle returns.
    EXPECT_EQ(TextOf(Accessible(form.RLSoll)), "2513.3");
    const QString area = TextOf(Accessible(form.RLArea));
    EXPECT_NE(area, "432.5") << "the increasing line's sum";
    EXPECT_EQ(Accessible(form.RC1)->text(QAccessible::Description), "semicircle, Slice Width 50, Calculated Area " + area);
}

TEST_F(AccessibilityTest, TheTreeHoldsWhatShowsWithOneFocus)
{
    Start();
    const QList<QAccessibleInterface*> tree = Tree();
    for (QAccessibleInterface* iface : tree) {
        // The application object is skipped, because it has no rectangle or name of its own to
        // check.
        if (iface->role() == QAccessible::Application)
            continue;
        const std::string name = iface->text(QAccessible::Name).toStdString();
        EXPECT_FALSE(iface->state().invisible) << name;
        EXPECT_FALSE(iface->rect().isEmpty()) << name << " " << iface->object();
        // An interface passes if it has a name, has children, or holds non-empty text. One with
        // none of these would be read out as nothing.
        const bool saysSomething = !iface->text(QAccessible::Name).isEmpty() || iface->childCount() > 0
            || (iface->textInterface() && iface->textInterface()->characterCount() > 0);
        EXPECT_TRUE(saysSomething) << "an empty " << iface->role() << " " << iface->object();
        // No axis ruler may appear as an interface of its own.
        EXPECT_EQ(qobject_cast<TAxisRuler*>(iface->object()), nullptr);
        EXPECT_NE(iface->object(), &about) << "the closed About box";
    }
    // Just after start, the scroll bar must be the only focused interface.
    EXPECT_EQ(Focused(), QList<QAccessibleInterface*>{Accessible(form.SBarSliceWidth)});

    // On the tabs, the focus is on the current tab, and the other page shows
    // when its tab is pressed.
    Press(Qt::Key_Tab);
    // Two Tab presses take the focus from the scroll bar onto the tab bar, as the next checks
    // require.
    Press(Qt::Key_Tab);
    const QList<QAccessibleInterface*> onTabs = Focused();
    ASSERT_EQ(onTabs.size(), 1);
    EXPECT_EQ(onTabs[0]->role(), QAccessible::PageTab);
    EXPECT_EQ(onTabs[0]->text(QAccessible::Name), "Quadrilo");
    // The sibling at index 1 under the focused tab's parent is the second page's tab.
    QAccessibleInterface* errorTab = onTabs[0]->parent()->child(1);
    errorTab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(form.PageControl1->currentIndex(), 1);
    const QList<QAccessibleInterface*> shown = Tree();
    EXPECT_TRUE(shown.contains(Accessible(form.RCErr)));
    // The chart of the page that is now hidden must drop out of the walked tree.
    EXPECT_FALSE(shown.contains(Accessible(form.RC1)));
    // The focus follows the pressed tab, so the focused interface carries the second page's name.
    EXPECT_EQ(Focused().value(0)->text(QAccessible::Name), "Error Function");
}

TEST_F(AccessibilityTest, LinksArePressedAsAClickOpensThem)
{
    Start();
    QAccessibleInterface* panel = Accessible(form.HTMLView);
    // The help panel exposes exactly one link as its child.
    ASSERT_EQ(panel->childCount(), 1);
    QAccessibleInterface* link = panel->child(0);
    EXPECT_EQ(link->role(), QAccessible::Link);
    EXPECT_EQ(link->text(QAccessible::Name), "Read more");
    EXPECT_TRUE(panel->rect().contains(link->rect())) << "the link lies in its panel";
    EXPECT_TRUE(link->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The fixture records each opened address in `opened`, so a press can be checked without
    // opening anything.
    EXPECT_EQ(opened, QStringList{"https://en.wikipedia.org/wiki/Riemann_sum"});
    link->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    // The focus action must make the link the only focused interface.
    EXPECT_EQ(Focused(), QList<QAccessibleInterface*>{link});

    // A new document has new links; the old one is no more.
    form.HTMLView->LoadFromString("<p><a href=\"https://a.example/\">a</a> and <a href=\"https://b.example/\">b</a></p>");
    // An interface that is still held for a replaced link must report itself invalid.
    EXPECT_FALSE(link->isValid());
    ASSERT_EQ(panel->childCount(), 2);
    // Pressing the second of the new links records its address second in the list.
    panel->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(opened.value(1), "https://b.example/");

    // HomePageURL is set just before the press, so the check shows that the address is read when
    // the link is pressed.
    about.HomePageURL = QStringLiteral("https://quadrilo.org/");
    Accessible(about.LblHomePage)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    Accessible(about.LblSimus)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The two About-box presses append the home page first and then the class's simulations
    // address.
    EXPECT_EQ(opened.mid(2), (QStringList{"https://quadrilo.org/", TFrmAbout::SimulationsURL}));
}

} // namespace

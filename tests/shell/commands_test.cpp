#include "TestDb.h"

#include "Commands.h"

#include <QStringList>
#include <QWidget>

namespace {
// A tabbed window that records what is done to it, in order.
class Tabbed : public QWidget, public TabbedWindow {
public:
    QStringList log;
    int page = -1;
    void SetPage(int p) override {
        page = p;
        log << QString("page %1 visible=%2").arg(p).arg(isVisible());
    }
    void TabClick(int prev) override { log << QString("tab %1 page=%2 visible=%3").arg(prev).arg(page).arg(isVisible()); }
    void showEvent(QShowEvent*) override { log << "shown"; }
};
} // namespace

TEST(TabbedOpen, PageThenTabProcedureThenShowOnEveryUse) {
    Tabbed w;
    OpenOnPage(&w, 2);
    EXPECT_EQ(w.log, (QStringList{"page 2 visible=0", "tab 0 page=2 visible=0", "shown"}));
    EXPECT_TRUE(w.isVisible());
    w.log.clear();
    OpenOnPage(&w, 0); // already shown: page and tab procedure run again
    EXPECT_EQ(w.log, (QStringList{"page 0 visible=1", "tab 0 page=0 visible=1"}));
}

TEST(TabbedOpen, PageOnlySkipsTheTabProcedure) {
    Tabbed w;
    OpenPageOnly(&w, 0);
    EXPECT_EQ(w.log, (QStringList{"page 0 visible=0", "shown"}));
    EXPECT_TRUE(w.isVisible());
}

TEST(TabbedOpen, WindowWithoutTabProcedureIsAProgrammingError) {
    QWidget w;
    EXPECT_THROW(OpenOnPage(&w, 1), std::logic_error);
    EXPECT_FALSE(w.isVisible());
}

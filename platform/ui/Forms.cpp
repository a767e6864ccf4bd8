#include "Forms.h"

#include <QKeySequence>
#include <QShortcut>

#include "MsgBox.h"
#include "sys/System.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QLibraryInfo>
#include <QProcess>
#include <QTranslator>
#include <QUrl>
#include <QFileInfo>
#include <deque>
#include <exception>

namespace ui {

// ---- placing ---------------------------------------------------------------------
void CenterOnScreen(QWidget* w) {
    if (!w) return;
    QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    if (!w->testAttribute(Qt::WA_Resized)) w->adjustSize();
    const QRect r = s->availableGeometry();
    w->move(r.center() - QPoint(w->width() / 2, w->height() / 2));
}

void PlaceUnplaced(QWidget* w) {
    if (w && w->isWindow() && !w->isVisible() && !w->testAttribute(Qt::WA_Moved) &&
        !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        CenterOnScreen(w);
}

// ---- modal -----------------------------------------------------------------------
namespace {
bool g_modalTest = false;
std::deque<modaltest::Driver> g_drivers;
std::vector<QString> g_modalShown;
std::vector<QPointer<QWidget>> g_modalStack;
std::vector<QPointer<QWidget>> g_instances;

class CloseWatcher : public QObject {
public:
    CloseWatcher(QEventLoop* loop) : loop_(loop) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide || e->type() == QEvent::Close) {
            if (e->type() == QEvent::Hide) loop_->quit();
        }
        return false;
    }

private:
    QEventLoop* loop_;
};
} // namespace

namespace modaltest {
void Enable(bool on) { g_modalTest = on; }
bool Enabled() { return g_modalTest; }
void QueueDriver(Driver d) { g_drivers.push_back(std::move(d)); }
const std::vector<QString>& Shown() { return g_modalShown; }
void Clear() {
    g_drivers.clear();
    g_modalShown.clear();
}
} // namespace modaltest

bool IsShownModal(const QWidget* w) {
    for (auto& p : g_modalStack)
        if (p == w) return true;
    return false;
}

void ShowModal(QWidget* w) {
    if (!w) return;
    QPointer<QWidget> guard(w);
    g_modalStack.push_back(guard);
    if (g_modalTest) {
        g_modalShown.push_back(w->objectName());
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
        if (!g_drivers.empty()) {
            auto d = std::move(g_drivers.front());
            g_drivers.pop_front();
            d(w);
        }
        if (guard && guard->isVisible()) guard->close();
        if (guard && guard->isVisible()) guard->hide();
    } else {
        w->setWindowModality(Qt::ApplicationModal);
        PlaceUnplaced(w);
        QEventLoop loop;
        CloseWatcher watcher(&loop);
        w->installEventFilter(&watcher);
        w->show();
        w->raise();
        w->activateWindow();
        if (w->isVisible()) loop.exec(QEventLoop::DialogExec);
        if (guard) {
            guard->removeEventFilter(&watcher);
            guard->setWindowModality(Qt::NonModal);
        }
    }
    if (guard) guard->setWindowModality(Qt::NonModal);
    std::erase_if(g_modalStack, [&](const QPointer<QWidget>& p) { return !p || p == guard; });
}

// ---- instances ---------------------------------------------------------------------
namespace detail {
void Register(QWidget* w) {
    std::erase_if(g_instances, [](const QPointer<QWidget>& p) { return !p; });
    g_instances.emplace_back(w);
}
} // namespace detail

void Unload(QWidget* w) {
    if (!w) return;
    w->hide();
    delete w;
}

void UnloadAll() {
    auto all = g_instances;
    g_instances.clear();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (*it) delete it->data();
}

void CloseOnEscape(QWidget* w) {
    if (!w) return;
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), w);
    esc->setContext(Qt::WindowShortcut);
    QObject::connect(esc, &QShortcut::activated, w, [w] { w->close(); });
}

// ---- hourglass ------------------------------------------------------------------------
Hourglass::Hourglass() {
    if (qApp) QApplication::setOverrideCursor(Qt::WaitCursor);
}
Hourglass::~Hourglass() {
    if (qApp) QApplication::restoreOverrideCursor();
}

// ---- desktop ---------------------------------------------------------------------------
namespace {
bool g_shellTest = false;
bool g_shellResult = true;
std::vector<QString> g_opened;
} // namespace
namespace shelltest {
void Enable(bool on) {
    g_shellTest = on;
    g_shellResult = true;
}
void SetResult(bool opened) { g_shellResult = opened; }
const std::vector<QString>& Opened() { return g_opened; }
void Clear() { g_opened.clear(); }
} // namespace shelltest

bool ShellOpen(const QString& target) {
    if (g_shellTest) {
        g_opened.push_back(target);
        return g_shellResult;
    }
    QUrl url = QUrl::fromUserInput(target);
    if (QFileInfo::exists(target)) url = QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
    return QDesktopServices::openUrl(url);
}

bool StartProgram(const QString& program, const QStringList& args) {
    if (g_shellTest) {
        g_opened.push_back(program);
        return true;
    }
    return QProcess::startDetached(program, args);
}

void InstallChineseTranslation() {
    static QTranslator* tr = nullptr;
    // dates, times, month and day names, the calendar and the date pickers
    // read Chinese whatever the machine's locale is
    QLocale::setDefault(sys::ChineseLocale());
    if (tr || !qApp) return;
    tr = new QTranslator(qApp);
    if (tr->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(tr);
}

} // namespace ui

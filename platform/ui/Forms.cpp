#include "ui/Forms.h"

#include <QKeyEvent>

#include "ui/MsgBox.h"
#include "sys/System.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QTreeView>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QLibraryInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTranslator>
#include <QUrl>
#include <QFileInfo>
#include <deque>
#include <iterator>
#include <memory>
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
struct QueuedDriver {
    QString window;
    modaltest::Driver driver;
    std::vector<modaltest::Driver> turns; // the steps of a driver of the window's real loop
};
std::deque<QueuedDriver> g_drivers;
std::vector<QString> g_modalShown;
std::vector<QPointer<QWidget>> g_modalStack;
std::vector<QPointer<QWidget>> g_instances;

// Ends a modal window's loop when the window is closed: by close() (its
// commands, the close box, Esc, Alt+F4), by the program hiding it, or by its
// deletion. A minimize sends the window a hide of its own (spontaneous: the
// window still counts as shown), which ends nothing.
class LoopEnds : public QObject {
  public:
    LoopEnds(QWidget* w, QEventLoop* loop) : w_(w), loop_(loop) {
        connect(w, &QObject::destroyed, loop, &QEventLoop::quit);
        w->installEventFilter(this);
    }
    ~LoopEnds() override {
        if (w_) w_->removeEventFilter(this);
    }
    LoopEnds(const LoopEnds&) = delete;
    LoopEnds& operator=(const LoopEnds&) = delete;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide && w_ && !w_->isVisible()) loop_->quit();
        return false;
    }

  private:
    QPointer<QWidget> w_;
    QEventLoop* loop_;
};

// Brings a modal window back from a minimize while a window it blocks is on
// the screen (that window takes no input, with nothing there to show why),
// and, when every window was minimized (the desktop shown, the main window
// minimized), with the first of them that comes back.
class ModalComesBack : public QObject {
  public:
    static constexpr const char* kName = "ModalComesBack";
    explicit ModalComesBack(QWidget* w) : QObject(w), w_(w) {
        setObjectName(QLatin1String(kName));
        qApp->installEventFilter(this); // the window's own events and the other windows'
    }
    ~ModalComesBack() override { qApp->removeEventFilter(this); }
    ModalComesBack(const ModalComesBack&) = delete;
    ModalComesBack& operator=(const ModalComesBack&) = delete;

    bool eventFilter(QObject* o, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (t != QEvent::Hide && t != QEvent::Show && t != QEvent::WindowStateChange) return false;
        if (w_->windowModality() == Qt::NonModal || !w_->isVisible() || !w_->isMinimized()) return false;
        // it was minimized, or another window came back (or went)
        if (o == w_ || (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())) bringBackLater();
        return false;
    }

  private:
    // A window on the screen that the modal window blocks.
    bool blockedWindowShown() const {
        for (QWidget* t : QApplication::topLevelWidgets()) {
            if (t == w_ || !t->isVisible() || t->isMinimized()) continue;
            const Qt::WindowType type = t->windowType();
            if (type == Qt::Window || type == Qt::Dialog) return true;
        }
        return false;
    }
    // Decided once the window system's events of the moment are in (a
    // desktop shown minimizes every window, one after another).
    void bringBackLater() {
        if (pending_) return;
        pending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                pending_ = false;
                if (w_->windowModality() == Qt::NonModal || !w_->isVisible() || !w_->isMinimized() ||
                    !blockedWindowShown())
                    return;
                w_->setWindowState(w_->windowState() & ~Qt::WindowMinimized);
                w_->raise();
                w_->activateWindow();
            },
            Qt::QueuedConnection);
    }

    QWidget* w_;
    bool pending_ = false;
};
} // namespace

namespace modaltest {
void Enable(bool on) {
    g_modalTest = on;
}
bool Enabled() {
    return g_modalTest;
}
void QueueDriver(const QString& window, Driver d) {
    g_drivers.push_back({window, std::move(d), {}});
}
void QueueLoopDriver(const QString& window, std::vector<Driver> turns) {
    if (!turns.empty()) g_drivers.push_back({window, nullptr, std::move(turns)});
}
std::vector<QString> PendingDrivers() {
    std::vector<QString> windows;
    for (const QueuedDriver& q : g_drivers)
        windows.push_back(q.window);
    return windows;
}
const std::vector<QString>& Shown() {
    return g_modalShown;
}
void Clear() {
    g_modalShown.clear();
}
void Reset() {
    g_drivers.clear();
    g_modalShown.clear();
}
} // namespace modaltest

void KeepModalOnScreen(QWidget* w) {
    if (w && !w->findChild<QObject*>(QLatin1String(ModalComesBack::kName), Qt::FindDirectChildrenOnly))
        new ModalComesBack(w);
}

bool IsShownModal(const QWidget* w) {
    for (auto& p : g_modalStack)
        if (p == w) return true;
    return false;
}

namespace {
// The next of a loop driver's turns, called once the loop has taken what the
// turn before caused (events posted meanwhile wait for the loop's next
// pass). A loop that has ended takes no more turns; a driver that left the
// window shown after its last turn (a failed test) has it closed.
void nextTurn(QEventLoop* loop, QWidget* w, std::shared_ptr<std::deque<modaltest::Driver>> turns) {
    QMetaObject::invokeMethod(
        loop,
        [loop, shown = QPointer<QWidget>(w), turns] {
            if (!shown || turns->empty()) return;
            const modaltest::Driver turn = std::move(turns->front());
            turns->pop_front();
            turn(shown);
            if (shown && shown->isVisible() && !turns->empty()) nextTurn(loop, shown, turns);
            if (turns->empty() && shown && shown->isVisible()) shown->close();
            if (turns->empty() && shown && shown->isVisible()) shown->hide();
        },
        Qt::QueuedConnection);
}

// The window's own loop, as the program runs it: it returns once the window
// is closed (LoopEnds). The turns of a loop driver are taken inside it.
void runModalLoop(QWidget* w, std::vector<modaltest::Driver> turns) {
    PlaceUnplaced(w);
    KeepModalOnScreen(w);
    QEventLoop loop;
    const LoopEnds ends(w, &loop);
    w->show();
    w->raise();
    w->activateWindow();
    if (!turns.empty())
        nextTurn(&loop, w,
                 std::make_shared<std::deque<modaltest::Driver>>(std::make_move_iterator(turns.begin()),
                                                                 std::make_move_iterator(turns.end())));
    if (w->isVisible()) loop.exec(QEventLoop::DialogExec);
}
} // namespace

void ShowModal(QWidget* w) {
    if (!w) return;
    QPointer<QWidget> guard(w);
    g_modalStack.push_back(guard);
    w->setWindowModality(Qt::ApplicationModal);
    const bool driven = g_modalTest && !g_drivers.empty() && g_drivers.front().window == w->objectName();
    if (g_modalTest) g_modalShown.push_back(w->objectName());
    if (g_modalTest && !(driven && !g_drivers.front().turns.empty())) {
        w->show();
        if (driven) {
            auto d = std::move(g_drivers.front().driver);
            g_drivers.pop_front();
            d(w);
        }
        if (guard && guard->isVisible()) guard->close();
        if (guard && guard->isVisible()) guard->hide();
    } else {
        std::vector<modaltest::Driver> turns;
        if (driven) {
            turns = std::move(g_drivers.front().turns);
            g_drivers.pop_front();
        }
        runModalLoop(w, std::move(turns));
    }
    // Qt takes a window's modality back only as it hides it: the windows it
    // blocked take input again once it is closed. (Its loop ends only then,
    // or when the program ends.)
    if (guard && !guard->isVisible()) guard->setWindowModality(Qt::NonModal);
    std::erase_if(g_modalStack, [&](const QPointer<QWidget>& p) { return !p || p == guard; });
}

// ---- instances ---------------------------------------------------------------------
namespace detail {
void Register(QWidget* w) {
    std::erase_if(g_instances, [](const QPointer<QWidget>& p) { return !p; });
    g_instances.emplace_back(w);
}
} // namespace detail

bool Unload(QWidget* w) {
    if (!w) return true;
    if (w->isVisible() && !w->close()) return false; // its question kept it open
    delete w;
    return true;
}

void UnloadAll() {
    auto all = g_instances;
    g_instances.clear();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (*it) delete it->data();
}

const QString kDiscardInputQuestion =
    QStringLiteral("本窗口中还有未保存的输入，关闭窗口将丢失这些输入。\n是否关闭窗口？");
const QString kReplaceInputQuestion =
    QStringLiteral("本窗口中还有未保存的输入，显示其他内容将丢失这些输入。\n是否继续？");

QString QuitInputQuestion(const QString& window) {
    return QStringLiteral("窗口“%1”中还有未保存的输入，退出程序将丢失这些输入。\n"
                          "是否退出程序？选“否”则程序继续运行，输入仍保留在窗口中。")
        .arg(window);
}

bool MayDropInput(ShownInput& input, InputLoss loss) {
    if (!input.Changed()) return true;
    if (!AskDiscardInput(loss)) return false;
    input.Mark();
    return true;
}

bool AskDiscardInput(InputLoss loss) {
    return AskBeforeLoss(loss == InputLoss::Close ? kDiscardInputQuestion : kReplaceInputQuestion, vbQuestion,
                         QStringLiteral("敬告"));
}

namespace {
// Asks on every close of its window that holds input not yet saved; a close
// the user declines is ignored.
class ClosingAsks : public QObject {
  public:
    ClosingAsks(QWidget* w, std::function<bool()> unsaved)
        : QObject(w), w_(w), unsaved_(std::move(unsaved)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != w_ || e->type() != QEvent::Close || MayClose()) return false;
        e->ignore();
        return true;
    }
    bool MayClose() const { return MayDropInput(Unsaved(), InputLoss::Close); }
    bool Unsaved() const { return unsaved_ && unsaved_(); }
    QWidget* Window() const { return w_; }

  private:
    QWidget* w_;
    std::function<bool()> unsaved_;
};

std::vector<QPointer<ClosingAsks>> g_closingAsks;
} // namespace

void AskBeforeClosing(QWidget* w, std::function<bool()> unsaved) {
    if (!w || !unsaved) return;
    auto* asks = new ClosingAsks(w, std::move(unsaved));
    w->installEventFilter(asks);
    std::erase_if(g_closingAsks, [](const QPointer<ClosingAsks>& p) { return !p; });
    g_closingAsks.emplace_back(asks);
}

bool AskBeforeQuitting() {
    std::erase_if(g_closingAsks, [](const QPointer<ClosingAsks>& p) { return !p; });
    const auto asking = g_closingAsks;
    for (const QPointer<ClosingAsks>& a : asking) {
        if (!a || !a->Window()->isVisible() || !a->Unsaved()) continue;
        QWidget* w = a->Window();
        if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized); // as it was
        w->raise();
        w->activateWindow();
        const BoxesOver over(w); // the question comes with the window it is about
        if (!AskBeforeLoss(QuitInputQuestion(w->windowTitle()), vbQuestion, QStringLiteral("敬告")))
            return false;
    }
    return true;
}

namespace {
// Closes its window on an Esc that none of the window's controls took: an
// open popup (a drop-down list, a completer, a menu, a calendar) is a window
// of its own, which takes the key and closes, so the key never gets here.
// The close asks where the window holds input not yet saved.
class EscapeCloses : public QObject {
  public:
    explicit EscapeCloses(QWidget* w) : QObject(w), w_(w) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != w_ || e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Escape || k->modifiers() != Qt::NoModifier) return false;
        w_->close();
        return true;
    }

  private:
    QWidget* w_;
};
} // namespace

void CloseOnEscape(QWidget* w, std::function<bool()> unsaved) {
    if (!w) return;
    w->installEventFilter(new EscapeCloses(w));
    if (unsaved) AskBeforeClosing(w, std::move(unsaved));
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
int g_answerWaitMs = kDesktopOpenerWaitMs;
} // namespace
namespace shelltest {
void Enable(bool on) {
    g_shellTest = on;
    g_shellResult = true;
}
void SetResult(bool opened) {
    g_shellResult = opened;
}
const std::vector<QString>& Opened() {
    return g_opened;
}
void Clear() {
    g_opened.clear();
}
void SetAnswerWait(int ms) {
    g_answerWaitMs = ms;
}
} // namespace shelltest

namespace {
int g_openersRunning = 0;
} // namespace

int DesktopOpenersRunning() {
    return g_openersRunning;
}

bool ShellOpen(const QString& target, const std::function<void()>& failed) {
    const auto fail = [failed] {
        if (failed) GuardQuiet(QStringLiteral("打开文件或网址"), failed);
    };
    if (g_shellTest) {
        g_opened.push_back(target);
        if (!g_shellResult) fail();
        return true;
    }
    const QString opener = QStandardPaths::findExecutable(QString::fromLatin1(kDesktopOpener));
    if (opener.isEmpty()) return false;
    const QString what = QFileInfo::exists(target) ? QFileInfo(target).absoluteFilePath()
                                                   : QUrl::fromUserInput(target).toString();
    // The opener's answer is not awaited: when the desktop has no program for
    // the target it fails soon ("no method available"), and that answer is
    // told when it comes. One still busy after kDesktopOpenerWaitMs runs the
    // program itself; it is left running and tidied up when it ends.
    auto* p = new QProcess;
    p->setProgram(opener);
    p->setArguments({what});
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->setStandardInputFile(QProcess::nullDevice());
    QElapsedTimer since;
    since.start();
    ++g_openersRunning;
    const auto ended = [p] {
        --g_openersRunning;
        p->deleteLater();
    };
    QObject::connect(p, &QProcess::errorOccurred, p, [ended, fail](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart) return; // the end comes as finished
        ended();
        fail();
    });
    QObject::connect(p, &QProcess::finished, p, [ended, fail, since](int code, QProcess::ExitStatus status) {
        ended();
        const bool answer = g_answerWaitMs < 0 || since.elapsed() < g_answerWaitMs;
        if ((status != QProcess::NormalExit || code != 0) && answer) fail();
    });
    p->start();
    return true;
}

bool StartProgram(const QString& program, const QStringList& args) {
    if (g_shellTest) {
        g_opened.push_back(program);
        return true;
    }
    return QProcess::startDetached(program, args);
}

namespace {
// Qt names the file types of its file list under a context its Chinese
// translation still files under the file dialog's: this translator looks
// them up there.
class FileTypeTexts : public QTranslator {
  public:
    FileTypeTexts(const QTranslator* qt, QObject* parent) : QTranslator(parent), qt_(qt) {}
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int n) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return QString();
        return qt_->translate("QFileDialog", source, nullptr, n);
    }

  private:
    const QTranslator* qt_;
};

// The file list of a file dialog with its sizes and dates in the program's
// locale: Qt's own list takes them from the machine's.
class ChineseFileList : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case 1:
            return files->isDir(source) ? QString()
                                        : QLocale().formattedDataSize(files->size(source), 1,
                                                                      QLocale::DataSizeTraditionalFormat);
        case 3:
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};

// A file dialog with the Chinese file list, large enough that its columns
// show their texts whole: the name takes the room the others leave.
void fitFileDialog(QFileDialog* d) {
    d->setProxyModel(new ChineseFileList(d));
    if (auto* list = d->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* h = list->header();
        h->setStretchLastSection(false);
        h->setSectionResizeMode(QHeaderView::ResizeToContents);
        h->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    QSize size = d->size().expandedTo(QSize(760, 480));
    if (QScreen* s = d->screen()) size = size.boundedTo(s->availableGeometry().size());
    d->resize(size);
}

// Sets up every standard dialog as it is shown: file dialogs get the
// Chinese file list and their size, calendars start on Monday, and modal
// dialogs come back from a minimize.
class ChineseDialogs : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Polish) {
            if (auto* c = qobject_cast<QCalendarWidget*>(o)) c->setFirstDayOfWeek(Qt::Monday);
        } else if (e->type() == QEvent::Show && !e->spontaneous()) {
            // when shown: the dialog has restored its own sizes by then
            auto* d = qobject_cast<QFileDialog*>(o);
            if (d && !d->proxyModel()) fitFileDialog(d);
            // a modal dialog (a message box, a file dialog) is not lost to a minimize
            auto* dialog = qobject_cast<QDialog*>(o);
            if (dialog && dialog->isModal()) KeepModalOnScreen(dialog);
        }
        return false;
    }
};
} // namespace

void InstallChineseTranslation() {
    static QTranslator* tr = nullptr;
    // dates, times, month and day names, the calendar and the date pickers
    // read Chinese whatever the machine's locale is
    QLocale::setDefault(sys::ChineseLocale());
    if (tr || !qApp) return;
    tr = new QTranslator(qApp);
    if (tr->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(tr);
        QCoreApplication::installTranslator(new FileTypeTexts(tr, qApp));
    }
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    qApp->installEventFilter(new ChineseDialogs(qApp));
}

} // namespace ui

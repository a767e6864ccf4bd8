/*
 * Gives each DbTest a temporary folder as the program's folder, a database made from the schema,
 * and the shared connection Cnn opened on it; TearDown undoes these steps in reverse. Databases
 * with kPassword are copied from one template made per test program. When window hooks are set,
 * they run after SetUp opens Cnn and before TearDown closes it.
 */
#include "tests/support/TestDb.h"

#include "shell/Globals.h"
#include "tools/InitDb.h"
#include "sys/System.h"

#include <QFile>

namespace testdb {

namespace {
// Both stay empty unless SetWindowHooks is called, so SetUp and TearDown test them before calling.
std::function<void()> g_afterSetUp, g_beforeTearDown;
}

void SetWindowHooks(std::function<void()> afterSetUp, std::function<void()> beforeTearDown) {
    g_afterSetUp = std::move(afterSetUp);
    g_beforeTearDown = std::move(beforeTearDown);
}

QString CreateDatabase(const QString& dir, const QString& password) {
    const QString path = dir + "/qv_nb";
    if (password == kPassword) {
        // One empty database per test program, copied for each test: creating
        // an encrypted file costs a key derivation.
        static QTemporaryDir templateDir;
        const QString tpl = templateDir.path() + "/qv_nb";
        if (!QFile::exists(tpl)) db::Connection::Create(tpl, password, SchemaSql());
        QFile::copy(tpl, path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } else {
        db::Connection::Create(path, password, SchemaSql());
    }
    EXPECT_TRUE(sys::WriteSetting("DatabasePassword", password, dir).ok());
    return path;
}

void DbTest::SetUp() {
    tmp_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(tmp_->isValid());
    sys::SetProgramDir(tmp_->path());
    CreateDatabase(tmp_->path());
    ResetGlobals();
    sys::SetPasswordIterations(1000); // hashing at the installation's strength costs seconds a password
    Cnn.Open(db::Connection::MakeConnectionString(dbPath(), kPassword));
    if (g_afterSetUp) g_afterSetUp();
}

void DbTest::TearDown() {
    // Runs first, so windows are unloaded while Cnn is still open.
    if (g_beforeTearDown) g_beforeTearDown();
    Cnn.Close();
    ResetGlobals();
    sys::SetClock(nullptr);
    sys::SetPasswordIterations(0);
    sys::SetProgramDir(QString());
    tmp_.reset();
}

} // namespace testdb

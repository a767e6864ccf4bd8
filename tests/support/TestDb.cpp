#include "TestDb.h"

#include "Globals.h"
#include "InitDb.h"
#include "sys/System.h"
#include "ui/Forms.h"
#include "ui/MsgBox.h"

#include <QFile>

namespace testdb {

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
    sys::WriteSetting("DatabasePassword", password, dir);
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
    ui::msgtest::Clear();
    ui::modaltest::Clear();
    ui::shelltest::Clear();
}

void DbTest::TearDown() {
    ui::UnloadAll();
    Cnn.Close();
    ResetGlobals();
    sys::SetClock(nullptr);
    sys::SetPasswordIterations(0);
    sys::SetProgramDir(QString());
    tmp_.reset();
}

} // namespace testdb

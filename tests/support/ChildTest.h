#pragma once
// A second program on a test's file: this test program started again to run
// one test of its own (which skips itself unless its environment says it is
// the child), told what to do through its environment.
#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace childtest {

// Starts the test named ("Suite.Test") in a new process, with env added to
// this program's environment and its errors on this program's; false when
// it did not start.
inline bool Start(QProcess& child, const QString& test, const std::vector<std::pair<QString, QString>>& env) {
    QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : env)
        all.insert(name, value);
    child.setProcessEnvironment(all);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
    return child.waitForStarted(10000);
}

// What the child writes, read until said holds of it or the child ends,
// however long that takes.
inline QByteArray ReadUntil(QProcess& child, const std::function<bool(const QByteArray&)>& said) {
    QByteArray out;
    while (!said(out) && child.state() == QProcess::Running) {
        child.waitForReadyRead(1000);
        out += child.readAllStandardOutput();
    }
    return out;
}

} // namespace childtest

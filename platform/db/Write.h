#pragma once
// A write onto records a window shows, all or nothing. Since the window showed
// them, another window or another program on the file may have deleted them,
// or changed what the write replaces. The write runs in one transaction,
// which holds the write lock from its start, so nothing else changes the
// file until it commits: inside it the write checks that its records are
// still there and still as shown, and refuses, writing nothing, when one is
// not. Success is said only once its rows were written (and, as for every
// transaction, the file checked to be the one opened, up to and after the
// commit).
#include "db/Connection.h"
#include "sys/Result.h"

#include <QString>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace db {

// Thrown inside a write to refuse it: its transaction rolls back, and Write
// returns the refusal (gone: a record it is about is no longer there).
class Refusal : public std::runtime_error {
  public:
    explicit Refusal(const QString& text, bool gone = false)
        : std::runtime_error(text.toStdString()), text_(text), gone_(gone) {}
    const QString& text() const { return text_; }
    bool gone() const { return gone_; }
    // The refusal as an outcome: Gone for a record gone, Refused otherwise.
    sys::Status Outcome() const { return gone_ ? sys::Status::Gone(text_) : sys::Status::Refused(text_); }

  private:
    QString text_;
    bool gone_;
};

// A stored record a write is about, as the window showed it: the table, the
// column that identifies it (its id), the value there, and the name a
// message gives it ("教师“赵强”").
struct ShownRecord {
    QString table;
    Variant id;
    QString name;
    QString key = QStringLiteral("id");
};

// What is said of a record deleted since the window showed it (the name on
// a line of its own).
QString GoneText(const QString& name);

// True when the table holds a row whose key column has this value.
bool RecordExists(Connection& cnn, const QString& table, const Variant& id,
                  const QString& key = QStringLiteral("id"));
// Inside a write: refuses it as gone when the record is no longer there.
void RequireRecord(Connection& cnn, const ShownRecord& record);

namespace detail {
sys::Status WriteStatus(Connection& cnn, const std::function<void()>& work);
}

// Runs work in one transaction, as part of the caller's when one is open
// (a refusal then rolls that one back, and the Write that opened it returns
// it). Returns Done with work's value, or the refusal work threw (Gone for a
// record gone); any other error is thrown on, with nothing of work kept.
template <class Work> auto Write(Connection& cnn, Work&& work) {
    using T = std::invoke_result_t<Work&>;
    if constexpr (std::is_void_v<T>) {
        return detail::WriteStatus(cnn, [&] { work(); });
    } else {
        T value{};
        const sys::Status s = detail::WriteStatus(cnn, [&] { value = work(); });
        if (!s) return sys::Result<T>::From(s);
        return sys::Result<T>::Done(std::move(value));
    }
}

} // namespace db

#pragma once
// The outcome of an operation that can be refused or can fail. Done carries
// the operation's value and, where the operation has one, the text to show
// for it; Refused carries the rule's own message (empty: refuse without a
// word) and the name of the control that takes the focus; Failed carries the
// text of a database or system error. Refusals and failures are told apart
// so that a window shows each under its own title. A Result is never
// dropped unread: the compiler says so where one is.
//
// A refusal may say that a record the window shows is gone (Gone): deleted
// in another window or by another program since the window showed it. The
// window then shows its list as it now stands.
//
// A Result made without one of the three is a failure: a result nobody set
// never counts as done. Only a done result has a value: value() of a refusal
// or a failure stops the program in a Debug build, so every caller asks ok()
// first.
#include <QString>
#include <QtGlobal>
#include <utility>

namespace sys {

enum class ResultKind { Done, Refused, Failed };

struct None {};

template <class T = None> class [[nodiscard]] Result {
  public:
    Result() = default;

    static Result Done(T value = T(), QString message = QString()) {
        Result r;
        r.kind_ = ResultKind::Done;
        r.value_ = std::move(value);
        r.message_ = std::move(message);
        return r;
    }
    static Result Refused(QString message, QString focus = QString()) {
        Result r;
        r.kind_ = ResultKind::Refused;
        r.message_ = std::move(message);
        r.focus_ = std::move(focus);
        return r;
    }
    // A refusal because a record the operation is about is gone.
    static Result Gone(QString message) {
        Result r = Refused(std::move(message));
        r.gone_ = true;
        return r;
    }
    static Result Failed(QString message) {
        Result r;
        r.kind_ = ResultKind::Failed;
        r.message_ = std::move(message);
        return r;
    }
    // A refusal or failure of another operation handed on unchanged.
    template <class U> static Result From(const Result<U>& other) {
        Result r;
        r.kind_ = other.kind();
        r.message_ = other.message();
        r.focus_ = other.focus();
        r.gone_ = other.gone();
        return r;
    }

    ResultKind kind() const { return kind_; }
    bool ok() const { return kind_ == ResultKind::Done; }
    bool refused() const { return kind_ == ResultKind::Refused; }
    bool failed() const { return kind_ == ResultKind::Failed; }
    bool gone() const { return refused() && gone_; }
    explicit operator bool() const { return ok(); }

    const QString& message() const { return message_; }
    const QString& focus() const { return focus_; }
    const T& value() const {
        Q_ASSERT_X(ok(), "sys::Result::value", "the value of a result that is not done");
        return value_;
    }
    T& value() {
        Q_ASSERT_X(ok(), "sys::Result::value", "the value of a result that is not done");
        return value_;
    }

  private:
    ResultKind kind_ = ResultKind::Failed;
    T value_{};
    QString message_ = QStringLiteral("操作没有完成。");
    QString focus_;
    bool gone_ = false;
};

using Status = Result<None>;

} // namespace sys

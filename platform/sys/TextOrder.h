#pragma once
// An order of texts for sorting many of them: a collator's order, in which
// texts the collator holds equal (letters that differ only in case, say) are
// told apart by their character codes, so that only equal texts compare
// equal. A key made once per text compares as its text does, without the
// collator's work at every comparison of a sort.
#include <QCollator>
#include <QString>

namespace sys {

class TextOrder {
  public:
    explicit TextOrder(const QCollator& collator) : collator_(collator) {}

    // Negative, zero or positive.
    int Compare(const QString& a, const QString& b) const;

    // A text's place in the order.
    class Key {
      public:
        // Negative, zero or positive, as Compare of the two texts gives.
        int Compare(const Key& other) const;

      private:
        friend class TextOrder;
        Key(const QCollatorSortKey& key, const QString& text) : key_(key), text_(text) {}
        QCollatorSortKey key_;
        QString text_;
    };
    Key KeyOf(const QString& text) const;

  private:
    QCollator collator_;
};

} // namespace sys

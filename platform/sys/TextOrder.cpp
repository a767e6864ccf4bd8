/*
 * Orders by the collator first and breaks its ties by character codes, both directly and through
 * sort keys made once per text.
 */
#include "sys/TextOrder.h"

namespace sys {

int TextOrder::Compare(const QString& a, const QString& b) const {
    const int r = collator_.compare(a, b);
    return r != 0 ? r : QString::compare(a, b);
}

TextOrder::Key TextOrder::KeyOf(const QString& text) const {
    return Key(collator_.sortKey(text), text);
}

int TextOrder::Key::Compare(const Key& other) const {
    const int r = key_.compare(other.key_);
    return r != 0 ? r : QString::compare(text_, other.text_);
}

} // namespace sys

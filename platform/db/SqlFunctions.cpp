// The Jet functions the stored SQL uses, registered on every connection:
// iif, cint, int and val, with Jet's conversions; and the collation of names
// (sys::CompareNatural).
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "db/Statement.h"
#include "sys/NaturalOrder.h"

#include <cmath>
#include <cstring>

namespace db {

namespace {

// This turns an argument into a number in Jet's way. Integers and floats become doubles, text goes
// through Val, and Null and blobs give 0.
double argNumber(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return static_cast<double>(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    case SQLITE_TEXT:
        return Val(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
    default:
        return 0.0;
    }
}

bool argTrue(sqlite3_value* v) {
    // Null is false. Any other value is true when its number is nonzero, so the text "0" is false.
    if (sqlite3_value_type(v) == SQLITE_NULL) return false;
    return argNumber(v) != 0.0;
}

void fnIif(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // The chosen argument's value is passed on with its own type: text stays text, Null stays
    // Null.
    sqlite3_result_value(ctx, argTrue(argv[0]) ? argv[1] : argv[2]);
}

// A whole-number conversion that keeps Null.
template <int64_t (*Convert)(double)> void fnWhole(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Null stays Null instead of converting to 0.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int64(ctx, Convert(argNumber(argv[0])));
}

int collateNatural(void*, int an, const void* a, int bn, const void* b) {
    // equal bytes are equal names; sorting and grouping meet many such ties
    if (an == bn && std::memcmp(a, b, size_t(an)) == 0) return 0;
    return sys::CompareNatural(QString::fromUtf8(static_cast<const char*>(a), an),
                               QString::fromUtf8(static_cast<const char*>(b), bn));
}

void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d = argNumber(argv[0]);
    // Whole values under 9e15 in magnitude come back as integers, so "12" gives the integer 12
    // while "2.5" stays a double. The bound lies below 2^53, so the conversion is exact.
    if (d == std::floor(d) && std::fabs(d) < 9e15)
        sqlite3_result_int64(ctx, static_cast<int64_t>(d));
    else
        sqlite3_result_double(ctx, d);
}

} // namespace

// The four functions and the collation are registered on this handle. The first failure throws,
// and what was registered before it stays. SQLITE_DETERMINISTIC lets the engine evaluate a call
// once when its arguments are constant.
void RegisterSqlFunctions(sqlite3* db) {
    using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);
    struct F {
        const char* name;
        int args;
        Fn fn;
    };
    const F fns[] = {
        {"iif", 3, fnIif}, {"cint", 1, fnWhole<CInt>}, {"int", 1, fnWhole<Int>}, {"val", 1, fnVal}};
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    for (const F& f : fns)
        if (sqlite3_create_function(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr) != SQLITE_OK)
            throw DbError(DbError::Kind::Sql,
                          QStringLiteral("无法登记 SQL 函数 %1：%2")
                              .arg(QLatin1String(f.name), QString::fromUtf8(sqlite3_errmsg(db))));
    if (sqlite3_create_collation_v2(db, sys::kNaturalCollation, SQLITE_UTF8, nullptr, collateNatural,
                                    nullptr) != SQLITE_OK)
        throw DbError(DbError::Kind::Sql,
                      QStringLiteral("无法登记排序规则 %1：%2")
                          .arg(QLatin1String(sys::kNaturalCollation), QString::fromUtf8(sqlite3_errmsg(db))));
}

} // namespace db

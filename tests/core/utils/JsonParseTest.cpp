/*
 * Checks that the JSON parser refuses input nested deeper than json::maxDepth with a TooDeep
 * error, kept apart from plain malformed input, while input exactly at the limit still parses.
 * parseChecked reports which error happened, and parse only reports whether a value came out. Any
 * accepted value must dump back to the exact input text.
 */
#include "core/utils/Json.h"
#include "support/TestRunner.h"

#include <QTest>

namespace {

// Wraps inner in levels brackets; nestedArrays(2) is [[1]], two levels deep.
QByteArray nestedArrays(int levels, const QByteArray &inner = "1")
{
    return QByteArray(levels, '[') + inner + QByteArray(levels, ']');
}

QByteArray nestedObjects(int levels)
{
    // nestedObjects(2) is {"a":{"a":1}}, one member per level.
    return QByteArray("{\"a\":").repeated(levels) + "1" + QByteArray(levels, '}');
}

QString outcomeOf(const std::variant<Json, json::ParseError> &parsed)
{
    if (std::holds_alternative<Json>(parsed))
        return QStringLiteral("value");
    // Maps the result to a label so the table can name expected outcomes as strings.
    return std::get<json::ParseError>(parsed) == json::ParseError::TooDeep ? QStringLiteral("too deep")
                                                                           : QStringLiteral("not JSON");
}

} // namespace

// Parsing stops at the nesting limit, so no value deep enough to overflow the
// stack when copied or dumped is ever built.
class JsonParseTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parseStopsAtTheNestingLimit_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("outcome");
        const int limit = json::maxDepth;
        QTest::newRow("flat object") << QByteArray("{\"price\":2.0,\"count\":2}") << "value";
        QTest::newRow("arrays at the limit") << nestedArrays(limit) << "value";
        QTest::newRow("objects at the limit") << nestedObjects(limit) << "value";
        // Depth is counted along each path and not summed over siblings: the outer array plus
        // limit - 1 inner arrays reaches exactly the limit.
        QTest::newRow("siblings each near the limit")
            << "[" + nestedArrays(limit - 1) + "," + nestedArrays(limit - 1) + "]" << "value";
        QTest::newRow("arrays one past") << nestedArrays(limit + 1) << "too deep";
        QTest::newRow("objects one past") << nestedObjects(limit + 1) << "too deep";
        // Valid members follow the deep array, so the refusal must come from depth and not from a
        // broken end of the text.
        QTest::newRow("arrays in a member, then another member")
            << "{\"id\":" + nestedArrays(70000) + ",\"name\":\"x\"}" << "too deep";
        // This text is also malformed, but the depth error wins because the limit is reached
        // before the bad character.
        QTest::newRow("deep, then broken") << QByteArray(100000, '[') + "x" << "too deep";
        QTest::newRow("html page") << QByteArray("<!DOCTYPE html><html></html>") << "not JSON";
        QTest::newRow("empty") << QByteArray() << "not JSON";
    }
    void parseStopsAtTheNestingLimit()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, outcome);
        const auto parsed = json::parseChecked(text);
        QCOMPARE(outcomeOf(parsed), outcome);
        QCOMPARE(json::parse(text).has_value(), outcome == QLatin1String("value"));
        // Accepted rows are written in the form dump produces, so a byte match shows nothing was
        // lost or reordered.
        if (const Json *value = std::get_if<Json>(&parsed))
            QCOMPARE(json::dump(*value), text);
    }
};

TESOKA_TEST(JsonParseTest);
#include "JsonParseTest.moc"

/*
 * Unit tests for the change lists of elements, buses and waves. elementWith builds a plain element
 * with one value per time, and packedElement stores values the way the reader packs them.
 * Searches, valueAt and the visibleChanges thinning are checked against hand-written tables and
 * against simple reference walks (literalThinningIndexes and the naive lambda). Other tests cover
 * record identity across calls, records shared between trees and pools, copies that share a track
 * until written, bit extraction and bus grouping.
 */
#include "bus.h"
#include "changepool.h"
#include "changetrack.h"
#include "element.h"
#include "signalsearch.h"
#include "wave.h"

#include <QtTest>

#include <memory>

using Times = QList<qint64>;
// Registering Times lets it serve as a QTest data column read back with QFETCH.
Q_DECLARE_METATYPE(Times)

namespace {

// An element with one change per time, valued "v<index>".
std::unique_ptr<Element> elementWith(const Times &times)
{
    std::unique_ptr<Element> e(new Element(2, QStringLiteral("!"), QStringLiteral("sig"), QStringLiteral("wire"), 1));
    // Value i is "v<i>", so a test can read which index is in effect: times {0, 10, 20} give v0,
    // v1, v2.
    for (int i = 0; i < times.size(); ++i)
        e->addValue(times.at(i), QStringLiteral("v%1").arg(i));
    return e;
}

// Keeps the records' order, so a result can be compared directly with an expected Times list.
Times timesOf(const QList<ValueChange *> &changes)
{
    Times t;
    for (const ValueChange *c : changes)
        t.append(c->time);
    return t;
}

// An element packed the way the reader packs a dump: one stamp per distinct
// time and values of one form ("scalar", "number", "bits" or "text").
std::unique_ptr<Element> packedElement(const Times &times, const QString &form)
{
    // A time is pushed only when it differs from the last stamp, so equal neighbours share a
    // stamp: times {0, 10, 10, 20} give stamps {0, 10, 20} and stamp indexes 0, 1, 1, 2.
    auto stamps = std::make_shared<StampTable>();
    auto track = std::make_shared<ChangeTrack>(stamps);
    for (int i = 0; i < times.size(); ++i) {
        if (stamps->empty() || stamps->back() != times.at(i))
            stamps->push_back(times.at(i));
        const quint32 stamp = quint32(stamps->size() - 1);
        if (form == "scalar") {
            // Cycles through the four scalar values.
            track->appendScalar(stamp, "01xz"[i % 4]);
        } else if (form == "number") {
            track->appendNumber(stamp, quint32(i) * 2654435761u);
        } else if (form == "bits") {
            // Binary digits of i, left-padded with zeros to 40 to 69 characters, so widths vary: i
            // = 5 gives "101" padded to 45 digits.
            const QByteArray digits = QByteArray::number(i, 2).rightJustified(40 + i % 30, '0');
            track->appendBits(stamp, digits.constData(), digits.size());
        } else {
            // Lengths vary with i: i = 3 gives "r3eee".
            const QByteArray text = "r" + QByteArray::number(i) + QByteArray(i % 20, 'e');
            track->appendText(stamp, text.constData(), text.size());
        }
    }
    std::unique_ptr<Element> e(new Bus(QStringLiteral("#"), QStringLiteral("bus"), QStringLiteral("reg"), 40));
    // The packed track replaces the bus's change list wholesale.
    e->changes = ChangeList(track);
    return e;
}

// Every sample taken one after the other, as the thinning is defined.
QList<int> literalThinningIndexes(const Times &times, double from, double to, double scale)
{
    // Scans forward from lo and stops at the first later time, so it relies on sorted times; it
    // returns the last index whose time is at most t, or -1 when times[lo] is already past t.
    auto last = [&](qint64 t, int lo, int hi) {
        int found = -1;
        for (int i = lo; i <= hi && i < times.size() && times.at(i) <= t; ++i)
            found = i;
        return found;
    };
    QList<int> out;
    // from and to are truncated toward zero: 1.5 becomes 1.
    const qint64 f = qint64(from), e = qint64(to);
    const int i = last(f, 0, times.size() - 1);
    // With nothing in effect at from, the result is empty.
    if (i < 0)
        return out;
    const int end = last(e, i, times.size() - 1);
    // The sample step in time units, 1 / scale truncated: scale 0.25 gives 4 and scale 0.1 gives
    // 10.
    const qint64 g = qint64(1.0 / scale);
    // A step under 2 means every change from the one in effect at from through the one in effect
    // at to is listed.
    if (g < 2) {
        for (int k = i; k <= end; ++k)
            out << k;
        return out;
    }
    // The first sample is at f + g, so the change at f is listed only if it is still in effect
    // there. For times {0, 1, 2, 50}, from 0 and g = 4: this sample lists index 2, the loop adds
    // 50 at t = 52, and the result is {2, 50}.
    int previous = last(f + g, i, end);
    out << previous;
    // Samples run every g while strictly before e; a sample adds its change only when it differs
    // from the last one listed, so runs of samples on one change add it once.
    for (qint64 t = f + 2 * g; t < e; t += g) {
        const int k = last(t, previous, end);
        if (k != previous)
            out << k, previous = k;
    }
    // The change in effect at to always ends the list, even when no sample landed on it.
    if (end != previous)
        out << end;
    return out;
}

Times literalThinning(const Times &times, double from, double to, double scale)
{
    Times out;
    for (int k : literalThinningIndexes(times, from, to, scale))
        out << times.at(k);
    return out;
}

} // namespace

// QTest runs the private slots in order, and each *_data slot feeds rows to the slot of the same
// name.
class TestElement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void search_data();
    void search();
    void valueAt_data();
    void valueAt();
    void visibleChanges_data();
    void visibleChanges();
    void visibleChangesStaysInsideTheList();
    void thinningTakesEverySample_data();
    void thinningTakesEverySample();
    void bitOfValue_data();
    void bitOfValue();
    void textHelpers();
    void groupBusReadsItsMembers();
    void splitIntoBitsNamesEachBit();
    void sharedRecordsAreDestroyedOnce();
    void copyDoesNotOwnChildren();
    void findValueCountsMatches();
    void valuesSurviveTheStore_data();
    void valuesSurviveTheStore();
    void searchesMatchABruteForceWalk();
    void recordsKeepTheirIdentity();
    void writingToASharedListLeavesTheOtherAlone();
};

// Expected indexes for the whole list and for lo..hi, with -1 when no change at or before t lies
// in range. An index past the end is clipped ("upper bound clipped": hi 99 acts as 2), and among
// equal times the last one is found.
void TestElement::search_data()
{
    QTest::addColumn<Times>("times");
    QTest::addColumn<qint64>("t");
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");
    QTest::addColumn<int>("whole");   // findChangeIndex
    QTest::addColumn<int>("inRange"); // findChangeIndexIn(lo, hi)

    const Times three{0, 10, 20};
    QTest::newRow("empty list") << Times{} << qint64(5) << 0 << 5 << -1 << -1;
    QTest::newRow("before first") << Times{5, 10} << qint64(4) << 0 << 1 << -1 << -1;
    QTest::newRow("at first") << three << qint64(0) << 0 << 2 << 0 << 0;
    QTest::newRow("between") << three << qint64(9) << 0 << 2 << 0 << 0;
    QTest::newRow("exact middle") << three << qint64(10) << 0 << 2 << 1 << 1;
    QTest::newRow("after last") << three << qint64(25) << 0 << 2 << 2 << 2;
    QTest::newRow("negative time") << three << qint64(-1) << 0 << 2 << -1 << -1;
    QTest::newRow("equal times give the last") << Times{0, 10, 10} << qint64(10) << 0 << 2 << 2 << 2;
    QTest::newRow("equal times inside") << Times{0, 10, 10, 10, 30} << qint64(12) << 0 << 4 << 3 << 3;
    QTest::newRow("upper bound clipped") << three << qint64(15) << 0 << 99 << 1 << 1;
    QTest::newRow("range upper bound") << three << qint64(25) << 0 << 1 << 2 << 1;
    // Times[1] is 10, later than 5, so the range search gives -1 while the whole-list search finds
    // index 0.
    QTest::newRow("before range start") << three << qint64(5) << 1 << 2 << 0 << -1;
    QTest::newRow("negative upper bound") << three << qint64(5) << 0 << -1 << 0 << -1;
    // Times past 2^32 check that no comparison truncates to 32 bits.
    QTest::newRow("64-bit times") << Times{0, 3000000000LL, 5000000000LL, 9000000000LL}
                                  << qint64(4000000000LL) << 0 << 3 << 1 << 1;
    QTest::newRow("beyond 32 bits after last") << Times{0, 3000000000LL} << qint64(3000000001LL) << 0 << 1 << 1 << 1;
    Times many;
    for (int i = 0; i < 1000; ++i)
        many << qint64(i) * 7;
    // 700 is 100 * 7, so index 100; 701 still lands on index 100, which lies inside 50..200.
    QTest::newRow("long list") << many << qint64(700) << 0 << 999 << 100 << 100;
    QTest::newRow("long list in range") << many << qint64(701) << 50 << 200 << 100 << 100;
}

void TestElement::search()
{
    QFETCH(Times, times);
    QFETCH(qint64, t);
    QFETCH(int, lo);
    QFETCH(int, hi);
    QFETCH(int, whole);
    QFETCH(int, inRange);
    // Both the element's change list and a plain list of its records must give the same answers.
    const auto e = elementWith(times);
    QCOMPARE(findChangeIndex(e->changes, t), whole);
    QCOMPARE(findChangeIndexIn(e->changes, t, lo, hi), inRange);
    // The same searches over a plain list of records.
    const QList<ValueChange *> records = e->changes.toList();
    QCOMPARE(findChangeIndex(records, t), whole);
    QCOMPARE(findChangeIndexIn(records, t, lo, hi), inRange);
}

void TestElement::valueAt_data()
{
    QTest::addColumn<Times>("times");
    QTest::addColumn<qint64>("t");
    QTest::addColumn<QString>("value");
    const Times three{0, 10, 20};
    // An empty list, or a time before the first change, gives an empty string.
    QTest::newRow("no changes") << Times{} << qint64(0) << QString();
    QTest::newRow("at 9") << three << qint64(9) << "v0";
    QTest::newRow("at 10") << three << qint64(10) << "v1";
    QTest::newRow("at 25") << three << qint64(25) << "v2";
    QTest::newRow("at -1") << three << qint64(-1) << QString();
    // Times past 2^32 that differ only in low bits, so the change is found only if the comparison
    // uses all 64 bits.
    QTest::newRow("past 32 bits") << Times{0, 4294967296LL + 10} << qint64(4294967296LL + 11) << "v1";
    QTest::newRow("just before 64-bit change") << Times{0, 4294967296LL + 10} << qint64(4294967296LL + 9) << "v0";
}

void TestElement::valueAt()
{
    QFETCH(Times, times);
    QFETCH(qint64, t);
    QFETCH(QString, value);
    const auto e = elementWith(times);
    QCOMPARE(e->valueAt(t), value);
}

void TestElement::visibleChanges_data()
{
    QTest::addColumn<Times>("times");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("scale");
    QTest::addColumn<Times>("expected");

    QTest::newRow("empty list") << Times{} << 0.0 << 100.0 << 1.0 << Times{};
    QTest::newRow("scale zero") << Times{0, 5} << 0.0 << 100.0 << 0.0 << Times{};
    QTest::newRow("from before first change") << Times{5, 10} << 0.0 << 100.0 << 1.0 << Times{};
    // With g = 4 the samples at 4, 8, ... never land on 0 or 1, so only 2 and 50 appear.
    QTest::newRow("g 4 drops short changes") << Times{0, 1, 2, 50} << 0.0 << 100.0 << 0.25 << Times{2, 50};
    // from 1.5 truncates to 1 and g = 1 lists everything up to 100; the change at 200 lies past
    // to.
    QTest::newRow("g 1 lists every change") << Times{0, 1, 2, 50, 200} << 1.5 << 100.0 << 1.0 << Times{1, 2, 50};
    QTest::newRow("zoomed in lists every change") << Times{0, 1, 2, 50} << 0.0 << 100.0 << 8.0 << Times{0, 1, 2, 50};
    // With g = 10 the sample at 10 finds the change at 0 and the sample at 30 finds 30.
    QTest::newRow("in effect at from when nothing in first step") << Times{0, 30} << 0.0 << 100.0 << 0.1 << Times{0, 30};
    // The samples at 10, 20 and 30 all land on 3, which is listed once; 0 is never sampled.
    QTest::newRow("two samples on one change add it once") << Times{0, 3, 40} << 0.0 << 60.0 << 0.1 << Times{3, 40};
    // With g = 50 only the sample at 50 runs (finding 10); the loop stops before 99, and the tail
    // step appends 97.
    QTest::newRow("last change before to always listed") << Times{0, 10, 97} << 0.0 << 99.0 << 0.02 << Times{10, 97};
    // With to before from there is no change in effect at to after the start index, so nothing is
    // listed.
    QTest::newRow("to before from") << Times{0, 10} << 20.0 << 5.0 << 1.0 << Times{};
    QTest::newRow("window beyond 32 bits")
        << Times{0, 3000000000LL, 3000000005LL, 6000000000LL} << 2999999990.0 << 6000000100.0 << 1.0
        << Times{0, 3000000000LL, 3000000005LL, 6000000000LL};
    // At the lowest zoom a sample step is past 32 bits; sampling must neither
    // wrap nor read before the list.
    QTest::newRow("lowest zoom 64-bit steps")
        << Times{0, 3000000000LL, 9000000000LL, 20000000000LL} << 0.0 << 20000000000.0 << 1.0 / 4000000000.0
        << Times{3000000000LL, 9000000000LL, 20000000000LL};
    // A window reaching far past the last change would take 10^15 samples
    // without stopping at the last change.
    QTest::newRow("stops at the last change") << Times{0, 5000, 9000} << 0.0 << 1e18 << 0.001 << Times{0, 5000, 9000};
    // Samples that land on the change already listed are skipped, so a far
    // change is reached in one step, not in 10^15.
    QTest::newRow("far change reached without walking every sample")
        << Times{0, 1000000000000000000LL} << 0.0 << 2e18 << 0.001 << Times{0, 1000000000000000000LL};
    // With g = 10: the samples at 10 to 40 give 2, 50 gives 50, 60 to 80 give 54, and 90 gives 90;
    // 1000 lies past to.
    QTest::newRow("skipping keeps the thinning")
        << Times{0, 1, 2, 50, 51, 52, 53, 54, 90, 1000} << 0.0 << 100.0 << 0.1 << Times{2, 50, 54, 90};
    // Both extreme windows expect an empty list.
    QTest::newRow("huge window at tiny scale") << Times{0, 5000} << -1e300 << 1e300 << 1e-300 << Times{};
    QTest::newRow("NaN window") << Times{0, 5000} << qQNaN() << 100.0 << 1.0 << Times{};
}

void TestElement::visibleChanges()
{
    QFETCH(Times, times);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, scale);
    QFETCH(Times, expected);
    const auto e = elementWith(times);
    QCOMPARE(timesOf(e->visibleChanges(from, to, scale)), expected);
}

void TestElement::visibleChangesStaysInsideTheList()
{
    // Many random windows over a dense list with 64-bit times: the result is
    // ascending, made of the list's own records, and ends with the change in
    // effect at the window's right edge.
    Times times;
    qint64 t = 0;
    for (int i = 0; i < 2000; ++i) {
        // Each step is 1 + i * 7919, so times rise strictly and reach about 1.6e10, past 32 bits.
        t += 1 + (i * 7919) % 5000000000LL;
        times << t;
    }
    const auto e = elementWith(times);
    const double last = double(times.last());
    for (int round = 0; round < 200; ++round) {
        // from sits at a percentage of the last time, and the window is up to twice the list's
        // span long; the scale gives 1000 to 5000 samples per window.
        const double from = last * ((round * 37) % 100) / 100.0;
        const double to = from + last * ((round * 53) % 100 + 1) / 50.0;
        const double scale = 1000.0 / (to - from) * ((round % 5) + 1);
        const QList<ValueChange *> got = e->visibleChanges(from, to, scale);
        // Round 0 starts at time 0, before the first change, so it returns nothing and is skipped.
        if (got.isEmpty())
            continue;
        for (int i = 1; i < got.size(); ++i)
            QVERIFY(got.at(i - 1)->time < got.at(i)->time);
        QVERIFY(e->changes.toList().contains(got.first()));
        // The last record must be the change in effect at to truncated to an integer.
        QCOMPARE(got.last(), e->changes.at(findChangeIndex(e->changes, qint64(to))));
        // About 5000 samples at most, plus the tail, so a larger result would mean samples were
        // taken outside the step.
        QVERIFY(got.size() <= 6000);
        QCOMPARE(timesOf(got), literalThinning(times, from, to, scale));
    }
}

void TestElement::thinningTakesEverySample_data()
{
    QTest::addColumn<Times>("times");
    QTest::addColumn<QString>("form");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("scale");

    Times dense; // one change per time unit, over many checkpoint blocks
    for (int i = 0; i < 5000; ++i)
        dense << i;
    Times runs;  // runs of equal times, some longer than a checkpoint block
    for (int k = 0; k < 300; ++k)
        for (int n = (k * 37) % 150 + 1; n > 0; --n)
            runs << qint64(k) * 10;
    Times mixed; // sparse, then dense, then sparse again
    for (int i = 0; i < 200; ++i)
        mixed << qint64(i) * 1000;
    for (int i = 0; i < 3000; ++i)
        mixed << 200000 + i;
    for (int i = 0; i < 200; ++i)
        mixed << 203000 + qint64(i) * 1000;

    // g = 100, so each sample steps over 100 changes.
    QTest::newRow("many changes per sample") << dense << "scalar" << 0.0 << 5000.0 << 0.01;
    QTest::newRow("many blocks per sample") << dense << "number" << 3.0 << 4990.0 << 0.001;
    QTest::newRow("a sample on every second change") << dense << "bits" << 0.0 << 700.0 << 0.5;
    QTest::newRow("samples on equal times") << runs << "scalar" << 0.0 << 3000.0 << 0.1;
    QTest::newRow("samples between equal times") << runs << "text" << 5.0 << 2999.0 << 1.0 / 30;
    QTest::newRow("equal times over whole blocks per sample") << runs << "number" << 0.0 << 3000.0 << 0.002;
    // g = 100, so the first sample at 200 is past to; the reference then lists only the change in
    // effect at 150.
    QTest::newRow("first sample past the window") << dense << "scalar" << 100.0 << 150.0 << 0.01;
    // The last sample at 1000 is still before 1001, and the tail step then adds the change at
    // 1001.
    QTest::newRow("last sample just inside the window") << dense << "scalar" << 0.0 << 1001.0 << 0.01;
    QTest::newRow("right edge on a change") << dense << "text" << 0.0 << 1000.0 << 0.01;
    QTest::newRow("window on block boundaries") << dense << "bits" << 64.0 << 640.0 << 0.125;
    // Nothing is in effect before the list's first time, so the result is empty.
    QTest::newRow("window before the list") << mixed << "scalar" << -500.0 << -1.0 << 0.01;
    QTest::newRow("window after the list") << dense << "number" << 6000.0 << 9000.0 << 0.01;
    QTest::newRow("window from the last change on") << dense << "scalar" << 4999.0 << 90000.0 << 0.01;
    QTest::newRow("window inside a gap") << mixed << "text" << 1500.0 << 1900.0 << 0.02;
    QTest::newRow("sparse into dense into sparse") << mixed << "scalar" << 0.0 << 500000.0 << 0.003;
    QTest::newRow("dense part at a fine step") << mixed << "bits" << 199990.0 << 203500.0 << 1.0 / 7;
    QTest::newRow("whole list, one block per sample") << mixed << "text" << 0.0 << 400000.0 << 1.0 / 64;
}

void TestElement::thinningTakesEverySample()
{
    // The thinning goes from one sample to the next; it must list exactly
    // the records that taking every sample in turn lists.
    QFETCH(Times, times);
    QFETCH(QString, form);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, scale);
    const auto e = packedElement(times, form);
    // Packing keeps one record per time, including equal times that share a stamp.
    QCOMPARE(e->changes.size(), times.size());
    // Thinning first, so its records are made from the walk itself.
    const QList<ValueChange *> got = e->visibleChanges(from, to, scale);
    const QList<int> expected = literalThinningIndexes(times, from, to, scale);
    // Maps each record to its index; -1 from value() marks a record that is not in the list.
    QHash<const ValueChange *, int> indexOf;
    for (int k = 0; k < e->changes.size(); ++k)
        indexOf.insert(e->changes.at(k), k);
    QList<int> gotIndexes;
    for (const ValueChange *c : got)
        gotIndexes << indexOf.value(c, -1);
    QCOMPARE(gotIndexes, expected);
    for (int j = 0; j < got.size(); ++j) {
        QCOMPARE(got.at(j)->time, times.at(expected.at(j)));
        // Values are compared with the list's own decoded value at that index, so every form must
        // decode the same way through both paths.
        QCOMPARE(got.at(j)->value, e->changes.valueOf(expected.at(j)));
    }
}

void TestElement::bitOfValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("bit");
    QTest::addColumn<QString>("expected");
    // Bit 0 is the rightmost digit. Past the top, the expected result repeats a leading x or z
    // (folded to lower case) and is 0 otherwise, also for an empty value.
    QTest::newRow("b0101 bit 0") << "b0101" << 0 << "1";
    QTest::newRow("b0101 bit 3") << "b0101" << 3 << "0";
    QTest::newRow("b0101 bit 7 extends") << "b0101" << 7 << "0";
    QTest::newRow("bx01 bit 5") << "bx01" << 5 << "x";
    QTest::newRow("bX01 bit 5") << "bX01" << 5 << "x";
    QTest::newRow("bz1 bit 4") << "bz1" << 4 << "z";
    QTest::newRow("empty rest") << "b" << 0 << "0";
    QTest::newRow("empty value") << "" << 2 << "0";
}

void TestElement::bitOfValue()
{
    QFETCH(QString, value);
    QFETCH(int, bit);
    QFETCH(QString, expected);
    QCOMPARE(::bitOfValue(value, bit), expected);
}

void TestElement::textHelpers()
{
    // Matching is case-sensitive, so "A" is not counted.
    QCOMPARE(indexesOf({"a", "b", "a", "A"}, "a"), (QList<int>{0, 2}));
    QCOMPARE(indexesOf({}, "a"), QList<int>{});
    // Only all-0/1 digits convert to hex; any x or z, in either case, leaves the value unchanged.
    QCOMPARE(binaryToHex("b1010"), QStringLiteral("ha"));
    QCOMPARE(binaryToHex("b1x10"), QStringLiteral("b1x10"));
    QCOMPARE(binaryToHex("bZ0"), QStringLiteral("bZ0"));
    const QList<const char *> texts{"clk", "rst", "clk"};
    QCOMPARE(indexOfText(texts, "clk"), 0);
    QCOMPARE(indexOfText(texts, "none"), -1);
    QCOMPARE(indexesOfText(texts, "clk"), (QList<int>{0, 2}));
}

void TestElement::groupBusReadsItsMembers()
{
    Wave b0("a", "b0", "wire", 1);
    Wave b1("b", "b1", "wire", 1);
    Bus vector("c", "v", "reg", 4);
    b0.addValue(0, "0");
    b0.addValue(10, "1");
    b1.addValue(0, "1");
    b1.addValue(20, "0");

    std::unique_ptr<Bus> group(makeGroupBus({&b0, &vector, &b1}, "grp"));
    // The width counts all three members, but the bus is not kept as a member, and adding it again
    // does nothing.
    QCOMPARE(group->kind, 1);
    QCOMPARE(group->width, 3);
    QCOMPARE(group->members.size(), 2); // the bus is left out
    group->addMember(&vector);
    QCOMPARE(group->members.size(), 2);
    // The last member's digit comes first: at 5, b0 is 0 and b1 is 1, giving b10.
    QCOMPARE(group->valueAt(5), QStringLiteral("b10"));
    QCOMPARE(group->valueAt(15), QStringLiteral("b11"));
    QCOMPARE(group->valueAt(25), QStringLiteral("b01"));

    const QList<ValueChange *> changes = group->visibleChanges(0, 100, 1.0);
    // The group changes at the union of its members' change times.
    QCOMPARE(timesOf(changes), (Times{0, 10, 20}));
    QCOMPARE(changes.at(1)->value, QStringLiteral("b11"));

    // A wave that reads bit 1 of a bus.
    Bus data("d", "data[3:0]", "reg", 4);
    data.addValue(0, "b0000");
    data.addValue(10, "b0011");
    data.addValue(20, "b0010");
    data.addValue(30, "b1110");
    Wave bit("e", "data[1]", "reg", 1);
    bit.setBus(&data);
    bit.setBitIndex(1);
    QVERIFY(bit.isBusBit());
    QVERIFY(!data.isBusBit());
    QCOMPARE(bit.valueAt(15), QStringLiteral("1"));
    const QList<ValueChange *> bits = bit.visibleChanges(0, 100, 1.0);
    // Bit 1 is 0, 1, 1, 1 across the four values, so only 0 and 10 change it; later values with
    // the same bit are merged.
    QCOMPARE(timesOf(bits), (Times{0, 10}));
    QCOMPARE(bits.at(1)->value, QStringLiteral("1"));
}

void TestElement::splitIntoBitsNamesEachBit()
{
    Bus bus("!", "data[11:8]", "reg", 4);
    bus.splitIntoBits();
    QCOMPARE(bus.children.size(), 4);
    auto *w = qobject_cast<Wave *>(bus.children.at(2));
    QVERIFY(w);
    // Child k is bit k counted from the low end of the range: 8 + 2 = 10.
    QCOMPARE(w->name, QStringLiteral("data[10]"));
    QCOMPARE(w->kind, 2);
    QCOMPARE(w->parentBus, &bus);
    QCOMPARE(w->bitIndex, 2);

    // A name without a bit range yields no children.
    Bus plain("!", "data", "reg", 4);
    plain.splitIntoBits();
    QVERIFY(plain.children.isEmpty());
}

void TestElement::sharedRecordsAreDestroyedOnce()
{
    // Two trees list the same records; either can go first (ASan checks
    // that no record is freed twice or leaked).
    for (int order = 0; order < 2; ++order) {
        auto pool = std::make_shared<ChangePool>();
        auto *a = new Element;
        auto *b = new Wave("!", "clk", "wire", 1);
        auto *c = new Wave("!", "clk", "wire", 1);
        a->addChild(b);
        b->sharePool(pool);
        c->sharePool(pool);
        for (int i = 0; i < 500; ++i) {
            ValueChange *r = pool->create(i, QString::number(i % 2));
            b->addChange(r);
            c->addChange(r);
        }
        // Dropping the test's own reference leaves the two waves as the only holders of the
        // records.
        pool.reset();
        QCOMPARE(b->changes.at(7), c->changes.at(7));
        if (order == 0) {
            delete a;
            // Deleting a takes b with it; c's records must still be readable, and 499 is odd,
            // hence "1".
            QCOMPARE(c->valueAt(499), QStringLiteral("1"));
            delete c;
        } else {
            delete c;
            QCOMPARE(b->valueAt(498), QStringLiteral("0"));
            delete a;
        }
    }
}

void TestElement::copyDoesNotOwnChildren()
{
    auto *parent = new Element(0, "top", "name", "module", 0);
    parent->addChild(new Wave("!", "clk", "wire", 1));
    parent->addValue(3, "1");
    auto *copy = new Element(*parent);
    // The copy lists the same child pointers and the same changes.
    QCOMPARE(copy->children, parent->children);
    QCOMPARE(copy->changes, parent->changes);
    delete parent;
    QCOMPARE(copy->valueAt(3), QStringLiteral("1")); // records outlive the original
    delete copy;
}

void TestElement::findValueCountsMatches()
{
    Element e;
    const QStringList values{"a", "b", "a", "c", "a"};
    for (int i = 0; i < values.size(); ++i)
        e.addValue(i * 10, values.at(i));
    // The matches of "a" sit at indexes 0, 2 and 4, at times 0, 20 and 40.
    QCOMPARE(e.findValue(0, 0, -1, 1, "a"), 0);
    QCOMPARE(e.findValue(0, 5, -1, 2, "a"), 4);
    QCOMPARE(e.findValue(0, 0, 100, 3, "a"), 4);
    QCOMPARE(e.findValue(0, 25, 28, 1, "a"), -1);  // first remaining change after 'to'
    QCOMPARE(e.findValue(9, 0, -1, 1, "a"), -1);   // start past the end
    QCOMPARE(e.findValue(0, 0, -1, 1, "A"), -1);   // case-sensitive
    // A walk that ends short starts again one later, count carried over.
    QCOMPARE(e.findValue(0, 0, -1, 4, "a"), 2);
}

void TestElement::valuesSurviveTheStore_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::newRow("scalars") << QStringList{"0", "1", "x", "X", "z", "Z"};
    QTest::newRow("hex and digits") << QStringList{"A5", "0", "FFFFFFFF", "100000000000000000000000000000000", "x01z"};
    // Values that a packing store might convert must come back as the exact strings given,
    // including NUL, a lone surrogate and a 300-character text.
    QTest::newRow("reals") << QStringList{"r1.5", "r-2e-3", "RNaN"};
    QTest::newRow("empty and odd texts")
        << QStringList{"", "b", " ", QString(QChar(0)), QStringLiteral("\u00e9\u4e2d"), QString(QChar(0xd800)), QString(300, 'q')};
}

void TestElement::valuesSurviveTheStore()
{
    QFETCH(QStringList, values);
    Element e;
    for (int i = 0; i < values.size(); ++i)
        e.addValue(i, values.at(i));
    QCOMPARE(e.changes.size(), values.size());
    for (int i = 0; i < values.size(); ++i) {
        QCOMPARE(e.valueAt(i), values.at(i));
        QCOMPARE(e.changes.at(i)->value, values.at(i));
        QCOMPARE(e.changes.at(i)->time, qint64(i));
    }
}

void TestElement::searchesMatchABruteForceWalk()
{
    // Times with runs of equal stamps and steps of every size, over many
    // checkpoint blocks.
    Times times;
    qint64 t = -50;
    // A fixed seed keeps every run the same.
    QRandomGenerator random(7);
    for (int i = 0; i < 3000; ++i) {
        const int kind = int(random.bounded(4));
        // Steps of 0 (equal stamps), 1, up to 999, or up to 2^34, so times pass 32 bits and runs
        // repeat.
        t += kind == 0 ? 0 : kind == 1 ? 1 : kind == 2 ? qint64(random.bounded(1000)) : qint64(random.bounded(1u << 30)) * 16;
        times << t;
    }
    const auto e = elementWith(times);
    // Reference search: clips hi to the list and lo to 0, gives -1 for an empty range or when at
    // precedes times[lo], and otherwise walks to the last index whose time is at most at.
    auto naive = [&](qint64 at, int lo, int hi) {
        const int upper = qMin(hi, times.size() - 1);
        lo = qMax(lo, 0);
        if (upper < 0 || lo > upper || at < times.at(lo))
            return -1;
        int found = lo;
        for (int i = lo; i <= upper && times.at(i) <= at; ++i)
            found = i;
        return found;
    };
    for (int round = 0; round < 3000; ++round) {
        const int pick = int(random.bounded(times.size()));
        // One before, at or one after a known time, so exact hits and near misses are both
        // covered.
        const qint64 at = times.at(pick) + qint64(random.bounded(3)) - 1;
        const int lo = int(random.bounded(times.size()));
        // hi may run past the end and must be clipped the same way as by the reference.
        const int hi = lo + int(random.bounded(400));
        QCOMPARE(findChangeIndex(e->changes, at), naive(at, 0, times.size() - 1));
        QCOMPARE(findChangeIndexIn(e->changes, at, lo, hi), naive(at, lo, hi));
        QCOMPARE(e->changes.timeAt(pick), times.at(pick));
    }
}

void TestElement::recordsKeepTheirIdentity()
{
    Times times;
    for (int i = 0; i < 300; ++i)
        times << qint64(i) * 3;
    const auto e = elementWith(times);
    ValueChange *r = e->changes.at(130);
    QCOMPARE(e->changes.at(130), r);
    // Both ends are included, hence 101 records, and index 30 of the range is record 130.
    const QList<ValueChange *> range = e->changes.records(100, 200);
    QCOMPARE(range.size(), 101);
    QCOMPARE(range.at(30), r);
    QCOMPARE(range.at(99), e->changes.at(199));
    // 390 is 130 * 3, so the window opens exactly on r.
    QCOMPARE(e->visibleChanges(390, 600, 1.0).first(), r);
    int n = 0;
    for (ValueChange *c : e->changes)
        QCOMPARE(c, e->changes.at(n++));
    QCOMPARE(n, 300);
    // Indexes outside the list give a null record.
    QVERIFY(!e->changes.at(300));
    QVERIFY(!e->changes.at(-1));
}

void TestElement::writingToASharedListLeavesTheOtherAlone()
{
    Element a;
    a.addValue(0, "0");
    a.addValue(10, "1");
    Element b(a);
    ValueChange *first = a.changes.at(0);
    // A copy shares its track until one side writes.
    QVERIFY(b.changes.sharesTrackWith(a.changes));
    b.addValue(20, "x");
    // The write moves b onto its own track; a keeps its two changes.
    QVERIFY(!b.changes.sharesTrackWith(a.changes));
    QCOMPARE(a.changes.size(), 2);
    QCOMPARE(b.changes.size(), 3);
    QCOMPARE(b.changes.at(0), first); // records made before stay shared
    QCOMPARE(b.valueAt(25), QStringLiteral("x"));
    QCOMPARE(a.valueAt(25), QStringLiteral("1"));
}

// Runs the tests under a core application, without a GUI.
QTEST_GUILESS_MAIN(TestElement)
#include "tst_element.moc"

/*
 * Drives the four readers that turn the parts shelf's JSON answers into records: families,
 * designation lists, figure sets and comparisons. Each _data slot fills a table and the slot of
 * the same name runs once per row, with an empty expected reason meaning the read must succeed.
 * Before every call the target is given stale content, so the rows also prove what a reader clears
 * or resets, on refusal as well. What was read is then flattened into text, so that one comparison
 * covers many fields. The figure rows don't spell out whole answers: they edit one complete set
 * and patch the text expected for it.
 */
#include "KeskTest.h"

#include "records/PartsRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// Text that does not parse gives a null document, which is not an array and whose object() is
// empty. An array's object() is empty too, and the last row of Checks_data depends on that.
QJsonDocument ShelfDocument(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text));
}

// A figure set as the shelf writes it, with one member changed, added or taken out:
// edit is a JSON object whose null members are removed and whose others are set.
QJsonObject ShelfFigures(const char* edit) {
  // The 3 in geometryIsNot is there to be skipped: the expected text for the untouched set reads
  // "no head/no thread".
  QJsonObject figures{{"designation", "M6x20"},
                      {"family", "iso4762"},
                      {"title", "Socket head cap screw M6x20"},
                      {"standard", "ISO 4762"},
                      {"defaultName", "screw-m6x20"},
                      {"geometryIs", "a box"},
                      {"geometryIsNot", QJsonArray{"no head", 3, "no thread"}},
                      {"dimensions", QJsonArray{QJsonObject{{"symbol", "d"}, {"valueMm", 6}, {"clause", "4.1"}}}},
                      {"expect", QJsonObject{{"solids", 1}, {"sizeMm", QJsonArray{6, 6, 20}}, {"volumeMm3", 720}}}};
  // Edits reach the top level only. A row that touches expect or dimensions replaces that whole
  // member, so it has to repeat the parts it wants to keep.
  const QJsonObject changes = QJsonDocument::fromJson(QByteArray(edit)).object();
  for (auto it = changes.begin(); it != changes.end(); ++it) {
    // As null means removal here, a row cannot hand the reader a top-level member that is present
    // and null.
    if (it.value().isNull())
      figures.remove(it.key());
    else
      figures.insert(it.key(), it.value());
  }
  return figures;
}

// Every arg() call fills the lowest-numbered places still open, so the calls must stay in the
// order of %1 to %17. The bool flags come out as 1 or 0.
QString ShelfFiguresSaid(const StandardPartFigures& f) {
  return QString("%1|%2|%3|%4|%5|%6|dims %7|expect %8 solids %9 size %10 %11,%12,%13 volume %14 %15|extra %16|dx %17")
      .arg(f.designation, f.family, f.title, f.standard, f.defaultName, f.geometryIsNot.join("/"))
      .arg(f.dimensions.size())
      .arg(f.hasExpect)
      .arg(f.solids)
      .arg(f.hasSize)
      .arg(f.sizeMm[0])
      .arg(f.sizeMm[1])
      .arg(f.sizeMm[2])
      .arg(f.hasVolume)
      .arg(f.volumeMm3)
      .arg(f.extra.join(","), f.dimensionsExtra.join(","));
}

}  // namespace

// Qt Test runs the private slots as tests; a slot ending in _data is not a test itself but
// supplies the rows of the slot it is named after.
class PartsRecordTest : public QObject {
  Q_OBJECT

 private slots:
  void Families_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QStringList>("read");  // id, shown words, sizes, extra of each family
    // Five entries go in and two come out: the empty id, the bare 7 and the numeric id are
    // dropped. Within a family, the size 4 is skipped, a title that is a list reads as empty, and
    // the unread names come out sorted with capitals first, so Alpha precedes zeta.
    QTest::newRow("two families, the unnamed dropped")
        << QByteArray(R"([{"id": "iso4762", "title": "Cap screw", "standard": "ISO 4762", "sizes": ["M3", 4, "M6"],
                          "geometryIsNot": ["no thread"], "zeta": 1, "Alpha": 2},
                         {"id": "", "title": "empty id"}, 7, {"id": 5}, {"id": "iso4032", "title": ["x"]}])")
        << QString()
        << QStringList{"iso4762|ISO 4762|Cap screw|M3,M6|no thread|Alpha,zeta", "iso4032|||||"};
    // A list wrapped in an object is not searched for; the answer itself must be the array.
    QTest::newRow("not an array") << QByteArray(R"({"families": []})")
                                  << "parts families answered with something that is not an array of families"
                                  << QStringList();
    // Entries are present here, yet none has a usable id, so the reason is the same as for an
    // empty array.
    QTest::newRow("no family with an id")
        << QByteArray(R"([{"id": ""}, {"id": 3}, "iso"])")
        << "the shelf returned no family with an id, so no designation can be asked for" << QStringList();
    QTest::newRow("empty") << QByteArray("[]")
                           << "the shelf returned no family with an id, so no designation can be asked for"
                           << QStringList();
  }
  void Families() {
    QFETCH(QByteArray, json);
    QFETCH(QString, reason);
    QFETCH(QStringList, read);
    // The "old" family must be gone after every row, refused ones included. The reason is the
    // opposite case: on success the reader must leave "kept" alone.
    QList<StandardPartFamily> families{StandardPartFamily{"old", {}, {}, {}, {}, {}, {}, {}}};
    QString why = "kept";
    QCOMPARE(ReadStandardPartFamilies(QJsonDocument::fromJson(json), families, why), reason.isEmpty());
    QCOMPARE(why, reason.isEmpty() ? QString("kept") : reason);
    QStringList said;
    // Absent fields show as empty places between the bars, so a family with nothing but an id
    // reads "iso4032|||||".
    for (const StandardPartFamily& f : families)
      said << QStringList{f.id, f.standard, f.title, f.sizes.join(","), f.geometryIsNot.join(","), f.extra.join(",")}
                  .join("|");
    QCOMPARE(said, read);
  }

  void Lists_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("sizes");
    // Entries that are not text are passed over without failing the read: of five, only M3 and M6
    // remain.
    QTest::newRow("designations, others skipped") << QByteArray(R"(["M3", 4, {"d": "M5"}, "M6", null])") << true
                                                  << QStringList{"M3", "M6"};
    // Unlike the families, an empty list is a valid answer and gives no reason.
    QTest::newRow("empty is read") << QByteArray("[]") << true << QStringList();
    QTest::newRow("an object") << QByteArray(R"({"sizes": ["M3"]})") << false << QStringList();
    // The parse fails and leaves a null document, so the reader sees no array and gives the same
    // reason as for an object.
    QTest::newRow("not JSON") << QByteArray("M3 M4") << false << QStringList();
  }
  void Lists() {
    QFETCH(QByteArray, json);
    QFETCH(bool, ok);
    QFETCH(QStringList, sizes);
    // The stale entry shows that the list is emptied on a refusal too, since both refused rows
    // expect nothing in it.
    QStringList read{"old"};
    QString why;
    QCOMPARE(ReadStandardPartList(QJsonDocument::fromJson(json), read, why), ok);
    QCOMPARE(read, sizes);
    QCOMPARE(why, ok ? QString() : QString("parts list answered with something that is not an array of designations"));
  }

  void Figures_data() {
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("read");
    // What ShelfFiguresSaid gives for the unedited set, with a blank after "dx". Later rows copy
    // it and replace a fragment; replace() does nothing when the fragment isn't found, so a change
    // of wording here must be carried into those rows.
    const QString whole = "M6x20|iso4762|Socket head cap screw M6x20|ISO 4762|screw-m6x20|no head/no thread|dims 1|"
                          "expect 1 solids 1 size 1 6,6,20 volume 1 720|extra |dx ";
    QTest::newRow("as written") << QByteArray("{}") << QString() << whole;
    QTest::newRow("family and title absent")
        << QByteArray(R"({"family": null, "title": null})")
        << "the figure set is missing family, title, which every answer zaveravo writes carries" << QString();
    // The missing names come in the reader's own order, with dimensions last; neither the order in
    // the edit nor the alphabet decides it.
    QTest::newRow("all five absent")
        << QByteArray(R"({"designation": null, "family": null, "standard": null, "title": null, "dimensions": null})")
        << "the figure set is missing designation, family, standard, title, dimensions, which every answer "
           "zaveravo writes carries"
        << QString();
    // Presence is judged by the member's name, not by its type: the number counts as a title that
    // is there, and reads as empty text.
    QTest::newRow("a title that is a number is present")
        << QByteArray(R"({"title": 4762})") << QString()
        << QString(whole).replace("Socket head cap screw M6x20", "");
    QTest::newRow("no dimension") << QByteArray(R"({"dimensions": []})")
                                  << "the figure set carries no dimension, so there is nothing the solid would be "
                                     "built from"
                                  << QString();
    // An object counts as present, so this is not reported as missing, but it yields no dimension
    // and ends in the same refusal as an empty array.
    QTest::newRow("dimensions not an array")
        << QByteArray(R"({"dimensions": {"symbol": "d"}})")
        << "the figure set carries no dimension, so there is nothing the solid would be built from" << QString();
    // The size is taken whole or not at all: anything but three entries leaves hasSize off and all
    // three figures at 0, while the read still succeeds.
    QTest::newRow("two sizes") << QByteArray(R"({"expect": {"solids": 1, "sizeMm": [6, 6], "volumeMm3": 720}})")
                               << QString() << QString(whole).replace("size 1 6,6,20", "size 0 0,0,0");
    QTest::newRow("four sizes") << QByteArray(R"({"expect": {"solids": 1, "sizeMm": [6, 6, 20, 1], "volumeMm3": 720}})")
                                << QString() << QString(whole).replace("size 1 6,6,20", "size 0 0,0,0");
    // One text entry discards the size as a whole, not just its own place; "6" is not converted to
    // a number.
    QTest::newRow("a text among three")
        << QByteArray(R"({"expect": {"solids": 1, "sizeMm": [6, "6", 20], "volumeMm3": 720}})") << QString()
        << QString(whole).replace("size 1 6,6,20", "size 0 0,0,0");
    // An expect that is not an object is treated as absent, which is no reason to refuse the
    // figure set.
    QTest::newRow("expect as an array")
        << QByteArray(R"({"expect": [1, 2]})") << QString()
        << QString(whole).replace("expect 1 solids 1 size 1 6,6,20 volume 1 720", "expect 0 solids 0 size 0 0,0,0 "
                                                                                 "volume 0 0");
    // Nothing is rounded or converted: 1.5 solids reads as 0 and the text "720" as no volume. The
    // size beside them is unaffected.
    QTest::newRow("solids not whole, volume a text")
        << QByteArray(R"({"expect": {"solids": 1.5, "sizeMm": [6, 6, 20], "volumeMm3": "720"}})") << QString()
        << QString(whole).replace("solids 1", "solids 0").replace("volume 1 720", "volume 0 0");
    // Unread names are kept, sorted by code unit, those of expect prefixed; solid is known.
    QTest::newRow("names not read")
        << QByteArray(R"({"solid": {"kind": "box"}, "zone": 1, "Mass": 2,
                          "expect": {"solids": 1, "sizeMm": [6, 6, 20], "volumeMm3": 720, "areaMm2": 3},
                          "dimensions": [{"symbol": "d", "valueMm": 6, "tolerance": "6g"},
                                         {"symbol": "l", "valueMm": 20, "tolerance": "js16", "grade": 2}]})")
        << QString()
        << QString(whole).replace("dims 1", "dims 2").replace("extra |dx ", "extra Mass,expect.areaMm2,zone|dx grade,tolerance");
  }
  void Figures() {
    QFETCH(QByteArray, edit);
    QFETCH(QString, reason);
    QFETCH(QString, read);
    StandardPartFigures figures;
    // A refusal must switch read off again, and a successful read must replace the stale "old" in
    // extra.
    figures.read = true;
    figures.extra = QStringList{"old"};
    QString why;
    QCOMPARE(ReadStandardPartFigures(ShelfFigures(edit.constData()), figures, why), reason.isEmpty());
    QCOMPARE(why, reason);
    QCOMPARE(figures.read, reason.isEmpty());
    // Only a successful read is compared field by field; beyond the read flag, these rows do not
    // fix what a refused record holds.
    if (reason.isEmpty()) QCOMPARE(ShelfFiguresSaid(figures), read);
  }

  void Checks_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QStringList>("read");  // each entry, then the agreed count and extra
    // Only a JSON true counts as agreement, so the text "true" and the number 1 both read as 0.
    // The bare 5 stays as a blank entry and is counted, giving 1 of 4. Names unread inside an
    // entry are listed on that entry and again in the check's own extra with the prefix
    // "checks[].".
    QTest::newRow("entries in order")
        << QByteArray(R"({"tablesAt": "here", "when": 1, "checks": [
                          {"what": "M6 dk", "agreed": true, "detail": "10 mm"},
                          {"what": "M6 s", "agreed": "true", "detail": "10.1 mm", "by": "x"},
                          {"what": "M4 k", "agreed": 1, "zz": 0}, 5]})")
        << QString()
        << QStringList{"M6 dk 1 10 mm ", "M6 s 0 10.1 mm by", "M4 k 0  zz", " 0  ",
                       "agreed 1 of 4; extra checks[].by,checks[].zz,when; at here"};
    QTest::newRow("empty checks") << QByteArray(R"({"checks": []})") << QString()
                                  << QStringList{"agreed 0 of 0; extra ; at "};
    // Only an absent checks member is refused; one of the wrong type reads as an empty list.
    QTest::newRow("checks not an array") << QByteArray(R"({"checks": {"what": "x"}})") << QString()
                                         << QStringList{"agreed 0 of 0; extra ; at "};
    QTest::newRow("no checks")
        << QByteArray(R"({"tablesAt": "here"})")
        << "the comparison carries no checks member, so nothing was held against the kernel's own tables"
        << QStringList();
    // The caller hands the reader the document's object, empty for an array.
    QTest::newRow("an array")
        << QByteArray(R"([{"checks": []}])")
        << "the comparison carries no checks member, so nothing was held against the kernel's own tables"
        << QStringList();
  }
  void Checks() {
    QFETCH(QByteArray, json);
    QFETCH(QString, reason);
    QFETCH(QStringList, read);
    StandardPartCheck check;
    // The record starts as read with one blank entry, and a refusal has to undo both.
    check.read = true;
    check.checks.append(StandardPartAgreement());
    QString why;
    QCOMPARE(ReadStandardPartCheck(ShelfDocument(json.constData()).object(), check, why), reason.isEmpty());
    QCOMPARE(why, reason);
    QCOMPARE(check.read, reason.isEmpty());
    QStringList said;
    for (const StandardPartAgreement& entry : check.checks)
      said << QString("%1 %2 %3 %4").arg(entry.what).arg(entry.agreed).arg(entry.detail, entry.extra.join(","));
    // The summary is added for successful reads only. A refused row therefore expects an empty
    // list, which fails if the stale entry survives.
    if (check.read)
      said << QString("agreed %1 of %2; extra %3; at %4")
                  .arg(check.AgreedCount())
                  .arg(check.checks.size())
                  .arg(check.extra.join(","), check.tablesAt);
    QCOMPARE(said, read);
  }
};

// The .moc include that follows is needed because a Q_OBJECT class defined in a .cpp file has its
// meta-object code generated there; without it the test does not link.
KESK_TEST(PartsRecordTest)
#include "PartsRecordTest.moc"

/*
 * Covers the table of navigation presets, how the chosen one is stored and loaded, and how a Chord
 * decides whether it is held and puts itself into words. The stored choice is a user-wide setting,
 * so the tests that read it back first write the value they start from. Chord rows name a preset
 * and a chord as text, and PresetOf and ChordOf turn these into references before Holds, Weight or
 * Say is compared. The Describe test then checks the text built from a whole preset.
 */
#include "KeskTest.h"

#include "common/Navigation.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

// Gives a reference into the list returned by Presets(), so that list must outlive the call. An
// unknown id ends the program through qFatal, which does not return, and so no value is needed
// after it.
const NavPreset& PresetOf(const QString& id) {
  for (const NavPreset& p : Navigation::Presets())
    if (p.id == id) return p;
  qFatal("no preset %s", qPrintable(id));
}

// The reference points into p. A name that matches none of the tests falls through to dragZoom, so
// a misspelt chord in a data row would quietly test that one.
const Chord& ChordOf(const NavPreset& p, const QString& name) {
  if (name == "orbit") return p.orbit;
  if (name == "orbitAlt") return p.orbitAlt;
  if (name == "pan") return p.pan;
  if (name == "panAlt") return p.panAlt;
  if (name == "dragZoomAlt") return p.dragZoomAlt;
  return p.dragZoom;
}

// The layout settings as another run of the window would read them from disk.
QString StoredPreset() {
  QSettings layout(QSettings::IniFormat, QSettings::UserScope, "Kesk", "DazoVived");
  // sync() also reloads what others have written, so the value read is the stored one and not an
  // older copy.
  layout.sync();
  return layout.value("navigation/preset").toString();
}

void StorePreset(const QString& id) {
  QSettings layout(QSettings::IniFormat, QSettings::UserScope, "Kesk", "DazoVived");
  layout.setValue("navigation/preset", id);
  // Written out at once, so that a Navigation built on the next line finds it.
  layout.sync();
}

}  // namespace

class NavigationTest : public QObject {
  Q_OBJECT

 private slots:
  void presetsComeInTheirFixedOrderWithLabels() {
    QStringList ids;
    for (const NavPreset& p : Navigation::Presets()) ids << p.id;
    QCOMPARE(ids, QStringList({"kesk", "solidworks", "inventor", "fusion", "freecad", "blender", "siemensnx",
                               "mayagesture", "unity", "unreal"}));
    QCOMPARE(Navigation::NameOf("solidworks"), QString("Industry compatible"));
    QCOMPARE(Navigation::NameOf("unreal"), QString("Alt Orbit, Right-Drag Fly"));
    // An unknown id is given back as its own label.
    QCOMPARE(Navigation::NameOf("none"), QString("none"));
  }

  void startTakesAStoredPresetOnlyWhenItExists() {
    // No preset has the id "maya"; the nearest is "mayagesture", and a part of an id does not
    // count as a match.
    StorePreset("maya");
    Navigation unknown;
    QCOMPARE(unknown.Current(), QString("kesk"));
    QCOMPARE(unknown.Now().id, QString("kesk"));
    // Falling back to kesk does not overwrite the stored id. That is written when a choice is made
    // through Use.
    QCOMPARE(StoredPreset(), QString("maya"));

    StorePreset("unity");
    Navigation known;
    QCOMPARE(known.Now().id, QString("unity"));
  }

  void useStoresTheChoiceInTheLayoutSettings() {
    // Stored before the shared Navigation is asked for, because the first check below needs kesk
    // to be current already.
    StorePreset("kesk");
    Navigation* nav = Navigation::The();
    QSignalSpy changed(nav, &Navigation::Changed);
    QString reason;

    // Choosing the current preset succeeds without a Changed signal.
    QVERIFY(nav->Use("kesk", reason));
    QCOMPARE(changed.count(), 0);

    QVERIFY(nav->Use("blender", reason));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(nav->Now().id, QString("blender"));
    QCOMPARE(StoredPreset(), QString("blender"));

    // Ids are matched with their case. A refusal gives the reason and leaves the signal count, the
    // current preset and the stored one as they were.
    QVERIFY(!nav->Use("Blender", reason));
    QCOMPARE(reason,
             QString("there is no navigation preset called Blender; this window has kesk, solidworks, "
                     "inventor, fusion, freecad, blender, siemensnx, mayagesture, unity, unreal"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(nav->Current(), QString("blender"));
    QCOMPARE(StoredPreset(), QString("blender"));

    // Leaves the shared object and the settings on kesk rather than on the preset tried above.
    QVERIFY(nav->Use("kesk", reason));
    QCOMPARE(StoredPreset(), QString("kesk"));
  }

  // Weight belongs to the chord, not to what is pressed: rows with the same chord expect the same
  // weight whether it holds or not.
  void chordsHoldAndWeigh_data() {
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("chord");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("mods");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("holds");
    QTest::addColumn<int>("weight");
    // Qt's flags go through int columns and are turned back into MouseButtons and
    // KeyboardModifiers in the call to Holds.
    const int L = Qt::LeftButton, M = Qt::MiddleButton, R = Qt::RightButton;
    const int shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier, alt = Qt::AltModifier;
    // This orbit is the middle button plus either left or right, so middle alone is not enough.
    // Its weight is 2: one for middle and one for the choice.
    QTest::newRow("freecad orbit, middle alone") << "freecad"
                                                 << "orbit" << M << 0 << 0 << false << 2;
    QTest::newRow("freecad orbit, middle and left") << "freecad"
                                                    << "orbit" << (M | L) << 0 << 0 << true << 2;
    QTest::newRow("freecad orbit, middle and right") << "freecad"
                                                     << "orbit" << (M | R) << 0 << 0 << true << 2;
    QTest::newRow("unreal pan, middle") << "unreal"
                                        << "pan" << M << 0 << 0 << true << 1;
    QTest::newRow("unreal pan, Alt ignored") << "unreal"
                                             << "pan" << M << alt << 0 << true << 1;
    // Unreal's pan ignores Alt but no other modifier, so Shift breaks it.
    QTest::newRow("unreal pan, Shift counts") << "unreal"
                                              << "pan" << M << shift << 0 << false << 1;
    // An extra modifier rules a chord out. That keeps Ctrl+middle for pan, whose weight of 2
    // counts the modifier and the button.
    QTest::newRow("solidworks orbit under Ctrl") << "solidworks"
                                                 << "orbit" << M << ctrl << 0 << false << 1;
    QTest::newRow("solidworks pan under Ctrl") << "solidworks"
                                               << "pan" << M << ctrl << 0 << true << 2;
    // Qt sets the keypad bit by itself for keys on the keypad, so comparing the raw modifiers
    // would break the chord.
    QTest::newRow("keypad bit is not a modifier")
        << "solidworks"
        << "pan" << M << (ctrl | int(Qt::KeypadModifier)) << 0 << true << 2;
    // The held key weighs as much as a button: F4 and left make 2.
    QTest::newRow("inventor orbit without F4") << "inventor"
                                               << "orbit" << L << 0 << 0 << false << 2;
    QTest::newRow("inventor orbit with F4") << "inventor"
                                            << "orbit" << L << 0 << int(Qt::Key_F4) << true << 2;
    QTest::newRow("inventor orbit with F3") << "inventor"
                                            << "orbit" << L << 0 << int(Qt::Key_F3) << false << 2;
    // Extra buttons are allowed, unlike extra modifiers: the chord is left alone and still holds
    // with right pressed too.
    QTest::newRow("more buttons than named") << "kesk"
                                             << "orbit" << (L | R) << 0 << 0 << true << 1;
    QTest::newRow("siemensnx pan") << "siemensnx"
                                   << "pan" << (M | R) << 0 << 0 << true << 2;
    // A chord that names nothing must not hold, although no requirement of it is unmet. Otherwise
    // it would match whatever is pressed.
    QTest::newRow("empty chord") << "kesk"
                                 << "dragZoom" << (L | M | R) << 0 << 0 << false << 0;
  }
  void chordsHoldAndWeigh() {
    QFETCH(QString, preset);
    QFETCH(QString, chord);
    QFETCH(int, buttons);
    QFETCH(int, mods);
    QFETCH(int, key);
    QFETCH(bool, holds);
    QFETCH(int, weight);
    const Chord& c = ChordOf(PresetOf(preset), chord);
    QCOMPARE(c.Holds(Qt::MouseButtons(buttons), Qt::KeyboardModifiers(mods), key), holds);
    QCOMPARE(c.Weight(), weight);
  }

  void chordsSayThemselves_data() {
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("chord");
    QTest::addColumn<QString>("words");
    QTest::newRow("alt left") << "mayagesture"
                              << "orbit"
                              << "Alt+left";
    QTest::newRow("ctrl middle") << "solidworks"
                                 << "pan"
                                 << "Ctrl+middle";
    // A held key is said before the button, as modifiers are.
    QTest::newRow("held key") << "inventor"
                              << "orbit"
                              << "F4+left";
    // The brackets keep the choice apart from the button that is required.
    QTest::newRow("any of") << "freecad"
                            << "orbit"
                            << "middle+(left or right)";
    QTest::newRow("two buttons") << "siemensnx"
                                 << "pan"
                                 << "middle+right";
    // Alt may be held with this chord but is not part of it, so it is left out of the words.
    QTest::newRow("ignored modifier unsaid") << "unreal"
                                             << "pan"
                                             << "middle";
    QTest::newRow("empty") << "kesk"
                           << "dragZoom"
                           << "nothing";
  }
  void chordsSayThemselves() {
    QFETCH(QString, preset);
    QFETCH(QString, chord);
    QFETCH(QString, words);
    QCOMPARE(ChordOf(PresetOf(preset), chord).Say(), words);
  }

  void anyOfAloneSaysItsWords() {
    // No required button, either of two, and Shift. With nothing before the choice but a modifier,
    // the words need no brackets.
    const Chord c{{}, Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier, {}, 0};
    QCOMPARE(c.Say(), QString("Shift+left or right"));
    QVERIFY(c.Holds(Qt::RightButton, Qt::ShiftModifier, 0));
    // The choice adds 1 however many buttons it offers, so Shift and the choice make 2, not 3.
    QCOMPARE(c.Weight(), 2);
  }

  void describeGivesThePresetLineByLine() {
    // The prefix goes before each line, and the text does not end in a line break; the line counts
    // below depend on that.
    QCOMPARE(
        Describe(PresetOf("kesk"), "> "),
        QString("> orbit  left\n> pan  middle\n> drag zoom  nothing\n> wheel  zoom\n> zoom at cursor  on\n"
                "> pinch  toward pointer  convention\n> two fingers  orbit  convention\n"
                "> Shift+two fingers  pan  convention\n> rotate  ignored  convention\n> frame  F"));

    const QStringList inventor = Describe(PresetOf("inventor"), "").split('\n');
    // A chord and its alternative share a line, separated by a comma.
    QCOMPARE(inventor.mid(0, 3),
             QStringList({"orbit  F4+left, Shift+middle", "pan  middle, F2+left", "drag zoom  F3+left"}));

    const QStringList freecad = Describe(PresetOf("freecad"), "").split('\n');
    QVERIFY(freecad.contains("two fingers  pan  read"));
    QVERIFY(freecad.contains("Shift+two fingers  orbit  convention"));
    QCOMPARE(freecad.last(), QString("frame  V, S"));

    const QStringList unity = Describe(PresetOf("unity"), "").split('\n');
    QVERIFY(unity.contains("pinch  toward pointer  convention"));
    QVERIFY(unity.contains("two fingers  zoom  read"));
    QVERIFY(unity.contains("zoom at cursor  off"));

    const QStringList unreal = Describe(PresetOf("unreal"), "").split('\n');
    QVERIFY(unreal.contains("pinch  toward middle  read"));
    QVERIFY(unreal.contains("left held+two fingers  pan  read"));
    // The kesk text above has ten lines. Unreal has one more, and its "left held" line is one that
    // kesk does not have.
    for (const NavPreset& p : Navigation::Presets())
      QCOMPARE(Describe(p, "").split('\n').size(), p.id == "unreal" ? 11 : 10);
  }
};

KESK_TEST(NavigationTest)
#include "NavigationTest.moc"

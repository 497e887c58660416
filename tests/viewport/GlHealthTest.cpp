/*
 * Checks the wording and the verdicts that GlHealth gives for a graphics context, a shader program
 * and a buffer object, mostly row by row from data tables. A GlVerdict carries canDraw, a
 * headline, a detail and a list of named checks, and Say() joins the headline and detail into one
 * sentence. The later slots drive ViewportWidget, where a fault chosen on the command line is kept
 * in static state and changes the version asked for or the shader source handed out. That state
 * outlives a slot, so those tests set it back to None.
 */
#include "KeskTest.h"

#include "viewport/GlHealth.h"
#include "viewport/ViewportWidget.h"

#include <QSurfaceFormat>
#include <QTest>

namespace {

// Builds a format as a plain value. No context is created, so the tests can name versions and
// profiles that the machine running them does not offer.
QSurfaceFormat Format(int major, int minor, QSurfaceFormat::OpenGLContextProfile profile) {
  QSurfaceFormat format;
  format.setVersion(major, minor);
  format.setProfile(profile);
  return format;
}

using Profile = QSurfaceFormat::OpenGLContextProfile;

}  // namespace

// The sentences on what a context, a program or an object can do, and the check
// faults taken from the command line.
class GlHealthTest : public QObject {
  Q_OBJECT

 private slots:
  void describe_data() {
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    // The profile travels as an int and is cast back in the test slot, which keeps the column on a
    // type that QTest already knows.
    QTest::addColumn<int>("profile");
    QTest::addColumn<QString>("said");
    // Version 0.0 stands for having no context, and the answer is the single word none with no
    // number.
    QTest::newRow("no context") << 0 << 0 << int(QSurfaceFormat::NoProfile) << "none";
    QTest::newRow("core") << 3 << 3 << int(QSurfaceFormat::CoreProfile) << "3.3 core";
    QTest::newRow("compatibility") << 4 << 6 << int(QSurfaceFormat::CompatibilityProfile) << "4.6 compatibility";
    // Profiles came with OpenGL 3.2. A missing profile at 3.2 is therefore something left unsaid,
    // while at 3.1 and below it is normal and reads pre-profile.
    QTest::newRow("3.2 without profile") << 3 << 2 << int(QSurfaceFormat::NoProfile) << "3.2 no profile named";
    QTest::newRow("3.1 without profile") << 3 << 1 << int(QSurfaceFormat::NoProfile) << "3.1 pre-profile";
    QTest::newRow("2.1") << 2 << 1 << int(QSurfaceFormat::NoProfile) << "2.1 pre-profile";
  }

  void describe() {
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, profile);
    QFETCH(QString, said);
    QCOMPARE(GlHealth::Describe(Format(major, minor, Profile(profile))), said);
  }

  // What the driver gave, said beside what the viewport needs; the profile only where
  // it is what is missing.
  void driverGives_data() {
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("profile");
    QTest::addColumn<QString>("said");
    // With a core profile neither half of the sentence mentions a profile, since that is not what
    // is missing.
    QTest::newRow("core") << 4 << 5 << int(QSurfaceFormat::CoreProfile)
                          << "the graphics driver gives OpenGL 4.5; the viewport needs 3.3 or later";
    // Version 4.6 is enough by number, so the sentence has to name the profile on both sides or it
    // would seem to contradict itself.
    QTest::newRow("compatibility") << 4 << 6 << int(QSurfaceFormat::CompatibilityProfile)
                                   << "the graphics driver gives OpenGL 4.6 (compatibility); the viewport needs 3.3 "
                                      "core or later";
    QTest::newRow("old") << 2 << 1 << int(QSurfaceFormat::NoProfile)
                         << "the graphics driver gives OpenGL 2.1 (pre-profile); the viewport needs 3.3 core or later";
    // With no OpenGL at all there is no profile to complain about, so the need is given as a bare
    // 3.3.
    QTest::newRow("no context") << 0 << 0 << int(QSurfaceFormat::NoProfile)
                                << "the graphics driver gives no OpenGL; the viewport needs 3.3 or later";
  }

  void driverGives() {
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, profile);
    QFETCH(QString, said);
    QCOMPARE(GlHealth::DriverGives(Format(major, minor, Profile(profile)), 3, 3), said);
  }

  void context_data() {
    QTest::addColumn<QSurfaceFormat>("asked");
    QTest::addColumn<QSurfaceFormat>("granted");
    QTest::addColumn<int>("neededMajor");
    QTest::addColumn<int>("neededMinor");
    QTest::addColumn<bool>("canDraw");
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QStringList>("checks");
    const QSurfaceFormat core33 = Format(3, 3, QSurfaceFormat::CoreProfile);
    // A context that is good enough gives an empty headline, an empty detail and no checks, so a
    // caller has nothing to show.
    QTest::newRow("4.5 core for 3.3") << core33 << Format(4, 5, QSurfaceFormat::CoreProfile) << 3 << 3 << true << ""
                                      << "" << QStringList();
    // The version passes and the profile does not, and the detail says so. The same text returns
    // as the last check, under short of.
    QTest::newRow("4.6 compatibility for 3.3")
        << core33 << Format(4, 6, QSurfaceFormat::CompatibilityProfile) << 3 << 3 << false
        << "OpenGL 4.6 compatibility, and this viewport needs 3.3 core"
        << "version is enough, profile is not: core asked for, 4.6 compatibility granted"
        << QStringList{"asked for=3.3 core", "granted=4.6 compatibility",
                       "short of=version is enough, profile is not: core asked for, 4.6 compatibility granted"};
    // Below 3.2 the reason is put in terms of the shader language the viewport uses and not as a
    // comparison of numbers.
    QTest::newRow("3.1 without profile") << core33 << Format(3, 1, QSurfaceFormat::NoProfile) << 3 << 3 << false
                                         << "OpenGL 3.1 pre-profile, and this viewport needs 3.3 core"
                                         << "3.1 pre-profile cannot compile #version 330 core"
                                         << QStringList{"asked for=3.3 core", "granted=3.1 pre-profile",
                                                        "short of=3.1 pre-profile cannot compile #version 330 core"};
    // Here the need, 4.5, differs from what was asked for, 3.3, so a needed entry appears between
    // granted and short of. The rows where the two are equal leave it out.
    QTest::newRow("4.1 core for a need of 4.5")
        << core33 << Format(4, 1, QSurfaceFormat::CoreProfile) << 4 << 5 << false
        << "OpenGL 4.1 core, and this viewport needs 4.5 core" << "4.1 core is below the 4.5 required here"
        << QStringList{"asked for=3.3 core", "granted=4.1 core", "needed=4.5 core",
                       "short of=4.1 core is below the 4.5 required here"};
    // The version that the version fault asks for, as in takeFaultFlag_data(). Asked and needed
    // are both 9.9, so there is no separate needed entry.
    QTest::newRow("asked 9.9, needed 9.9") << Format(9, 9, QSurfaceFormat::CoreProfile)
                                           << Format(4, 5, QSurfaceFormat::CoreProfile) << 9 << 9 << false
                                           << "OpenGL 4.5 core, and this viewport needs 9.9 core"
                                           << "4.5 core is below the 9.9 required here"
                                           << QStringList{"asked for=9.9 core", "granted=4.5 core",
                                                          "short of=4.5 core is below the 9.9 required here"};
    // A default QSurfaceFormat reports 2.0 with no profile, so this row reads 2.0 pre-profile and
    // not none, which describe_data() gets from an explicit 0.0.
    QTest::newRow("no context at all") << core33 << QSurfaceFormat() << 3 << 3 << false
                                       << "OpenGL 2.0 pre-profile, and this viewport needs 3.3 core"
                                       << "2.0 pre-profile cannot compile #version 330 core"
                                       << QStringList{"asked for=3.3 core", "granted=2.0 pre-profile",
                                                      "short of=2.0 pre-profile cannot compile #version 330 core"};
  }

  void context() {
    QFETCH(QSurfaceFormat, asked);
    QFETCH(QSurfaceFormat, granted);
    QFETCH(int, neededMajor);
    QFETCH(int, neededMinor);
    QFETCH(bool, canDraw);
    QFETCH(QString, headline);
    QFETCH(QString, detail);
    QFETCH(QStringList, checks);
    const GlVerdict verdict = GlHealth::Context(asked, granted, neededMajor, neededMinor);
    QCOMPARE(verdict.canDraw, canDraw);
    QCOMPARE(verdict.headline, headline);
    QCOMPARE(verdict.detail, detail);
    QStringList said;
    // Each pair is flattened to name=value so that one list comparison covers the names, the
    // values and their order.
    for (const auto& [name, value] : verdict.checks) said << name + "=" + value;
    QCOMPARE(said, checks);
  }

  void program_data() {
    QTest::addColumn<bool>("vertex");
    QTest::addColumn<bool>("fragment");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("say");
    // A driver may leave warnings in the log of a program that works, so the log must not turn
    // success into a failure.
    QTest::newRow("built") << true << true << true << "warning: unused" << "";
    // White space round the log is trimmed before it goes into the sentence.
    QTest::newRow("would not link") << true << true << false << "  link: outColour missing \n"
                                    << "grid shader program, both compiled, would not link  -  link: outColour missing";
    // A program with a shader that failed to compile cannot link either. The sentence names the
    // shader, which is the cause, and leaves the link out.
    QTest::newRow("fragment") << true << false << false << "0:3: error"
                              << "grid shader program, fragment would not compile  -  0:3: error";
    QTest::newRow("vertex") << false << true << false << "0:1: error"
                            << "grid shader program, vertex would not compile  -  0:1: error";
    // A log of blanks counts as empty, so the reader is told that the driver gave no message
    // instead of seeing a sentence that stops at the dash.
    QTest::newRow("neither, and only white space said")
        << false << false << false << " \n\t " << "grid shader program, neither shader compiled  -  the driver gave no message";
  }

  void program() {
    QFETCH(bool, vertex);
    QFETCH(bool, fragment);
    QFETCH(bool, linked);
    QFETCH(QString, log);
    QFETCH(QString, say);
    const GlVerdict verdict = GlHealth::Program("grid", vertex, fragment, linked, log);
    // The expected sentence doubles as the expected verdict: an empty one means that the program
    // can draw.
    QCOMPARE(verdict.canDraw, say.isEmpty());
    QCOMPARE(verdict.Say(), say);
    if (!say.isEmpty()) {
      // The size is compared first because a failed QCOMPARE leaves the function, so at(2) is not
      // reached on a shorter list.
      QCOMPARE(verdict.checks.size(), 3);
      QCOMPARE(verdict.checks.at(0), qMakePair(QString("program"), QString("grid")));
      QCOMPARE(verdict.checks.at(2).second, verdict.detail);
    }
  }

  void objectAndSay() {
    QVERIFY(GlHealth::Object("grid vertex buffer", true).canDraw);
    const GlVerdict refused = GlHealth::Object("grid vertex buffer", false);
    QCOMPARE(refused.Say(), QString("grid vertex buffer, not created  -  create() returned false with the context "
                                    "current, and OpenGL offers no message"));
    QCOMPARE(refused.checks.at(1), qMakePair(QString("driver said"), QString("nothing, create() has no message")));
    // A verdict filled by hand shows how Say() joins its halves. Without a detail the separator is
    // dropped, but without a headline it still stands in front of the detail.
    GlVerdict said;
    said.headline = "Only a headline";
    QCOMPARE(said.Say(), QString("Only a headline"));
    said.headline.clear();
    said.detail = "a detail";
    QCOMPARE(said.Say(), QString("  -  a detail"));
  }

  void takeFaultFlag_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("taken");
    // The enum value as an int: the rows pair 0 with no fault, 1 with shader and 2 with version.
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("why");
    QTest::newRow("nothing asked") << QStringList{"dazovived", "--open", "a.stl"} << true << 0 << "3.3" << "";
    // The flag needs a word after it. As the last argument it is passed over and does not count as
    // an error.
    QTest::newRow("--glfault last, with nothing after it") << QStringList{"dazovived", "a.stl", "--glfault"} << true
                                                           << 0 << "3.3" << "";
    QTest::newRow("version as the last two") << QStringList{"dazovived", "--glfault", "version"} << true << 2 << "9.9"
                                             << "";
    QTest::newRow("shader") << QStringList{"dazovived", "--glfault", "shader", "a.stl"} << true << 1 << "3.3" << "";
    // When the flag is repeated, the last one decides.
    QTest::newRow("shader, then version") << QStringList{"dazovived", "--glfault", "shader", "--glfault", "version"}
                                          << true << 2 << "9.9" << "";
    // The reverse order must also give back 3.3, so the earlier version fault may leave no trace
    // of 9.9 in the format.
    QTest::newRow("version, then shader") << QStringList{"dazovived", "--glfault", "version", "--glfault", "shader"}
                                          << true << 1 << "3.3" << "";
    // A refusal sets no fault and leaves the format alone, and the message lists the words that
    // are accepted.
    QTest::newRow("a fault that does not exist") << QStringList{"dazovived", "--glfault", "vertex"} << false << 0
                                                 << "3.3" << "--glfault takes shader or version, not vertex";
  }

  void takeFaultFlag() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, taken);
    QFETCH(int, fault);
    QFETCH(QString, version);
    QFETCH(QString, why);
    // The fault is static and a failed QCOMPARE returns before the reset at the end, so each row
    // clears it first.
    ViewportWidget::FailOnPurpose(ViewportWidget::GlFault::None);
    // The byte arrays own the text that argv points into. The list must be complete before the
    // pointers are taken and must outlive the call.
    QList<QByteArray> bytes;
    for (const QString& a : arguments) bytes << a.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& b : bytes) argv.push_back(b.data());
    QSurfaceFormat format = Format(3, 3, QSurfaceFormat::CoreProfile);
    QString said;
    QCOMPARE(ViewportWidget::TakeFaultFlag(int(argv.size()), argv.data(), format, said), taken);
    QCOMPARE(int(ViewportWidget::FaultAsked()), fault);
    QCOMPARE(QString("%1.%2").arg(format.majorVersion()).arg(format.minorVersion()), version);
    QCOMPARE(said, why);
    ViewportWidget::FailOnPurpose(ViewportWidget::GlFault::None);
  }

  void theShaderFaultAltersOnlyThePartVertexShader() {
    ViewportWidget::FailOnPurpose(ViewportWidget::GlFault::Shader);
    const QList<ViewportWidget::ShaderSource> faulty = ViewportWidget::ShadersForCheck();
    // Reset before the first comparison, so that a failing check cannot leave the shader fault
    // switched on for later tests.
    ViewportWidget::FailOnPurpose(ViewportWidget::GlFault::None);
    const QList<ViewportWidget::ShaderSource> sound = ViewportWidget::ShadersForCheck();
    QCOMPARE(faulty.size(), sound.size());
    QCOMPARE(faulty.at(0).label, QString("part"));
    QVERIFY(faulty.at(0).vertex.startsWith("#version 330 core\nthis is not glsl;\n"));
    // The #version line is 18 characters long with its newline and so is the bad line after it.
    // Skipping 36 in the faulty source and 18 in the sound one leaves text that must be identical.
    QCOMPARE(faulty.at(0).vertex.mid(36), sound.at(0).vertex.mid(18));
    QCOMPARE(faulty.at(0).fragment, sound.at(0).fragment);
    // Index 0 is the part program checked above. The rest must come through the fault unchanged.
    for (int i = 1; i < faulty.size(); ++i) {
      QCOMPARE(faulty.at(i).vertex, sound.at(i).vertex);
      QVERIFY(faulty.at(i).vertex.startsWith("#version 330 core\n"));
    }
  }
};

KESK_TEST(GlHealthTest)

#include "GlHealthTest.moc"

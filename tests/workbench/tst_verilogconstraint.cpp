/*
 * Tests how the Verilog generator turns a "constrain" design into pin-constraint text and files.
 * Each test builds a small design with the builder helpers and stores a vendor and software choice
 * in the FPGA settings file. It then calls constraintText, constraintHeaderLines or
 * writeConstraintFile and compares the lines, the chosen-tool globals, the written file or the
 * messages sent. Every test shares one temporary project folder, made in init and used as
 * projectDir. Init and cleanup both remove the settings file, so no test sees another test's tool.
 * Some cases also run the Vivado text through tclsh to show how Tcl reads it.
 */
#include <QProcess>
#include <QtTest>

#include <memory>

#include "designbuilder.h"
#include "fpgasettings.h"
#include "globals.h"
#include "platform.h"
#include "verilog.h"

// Pin-constraint text and files of "constrain" designs.
class TestVerilogConstraint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void lines_data();
    void lines();
    void ioStandard_data();
    void ioStandard();
    void busOrSingle_data();
    void busOrSingle();
    void vivadoTextReadsAsTcl();
    void valuesAddNoCommand_data();
    void valuesAddNoCommand();
    void headerLines();
    void notConstrain();
    void writeFile_data();
    void writeFile();
    void nameStaysInFolder_data();
    void nameStaysInFolder();

private:
    // A chip with pins P12 (to clk), A1 and A2 (to data bits 0 and 1, the
    // second wire drawn from the port to the pin) and one wire between two
    // design ports, which has no pin.
    static Vymodule *chip(const QString &dataSize = "4", const QString &pinType = "wire");
    // The tool as the FPGA dialog stores it; the generator reads it there.
    static void useTool(const QString &vendor, const QString &software);
    // Owned per test: created in init and deleted in cleanup, which also removes the folder;
    // writeConstraintFile writes beneath its path because init points projectDir there.
    QTemporaryDir *project = nullptr;
};

void TestVerilogConstraint::init()
{
    project = new QTemporaryDir;
    QVERIFY(project->isValid());
    // Must follow the temporary folder's creation, since the written "constrain" folder is looked
    // up under project->path().
    projectDir = QDir(project->path());
    dataDir = Platform::dataDirectory();
    QDir().mkpath(dataDir);
    // A test that never calls useTool therefore starts with no settings file, which the "no
    // settings file" row of writeFile relies on.
    QFile::remove(FpgaSettings::filePath());
    // Cleared so a chosen tool left over from an earlier test cannot pass for a fresh one.
    fpgaVendor.clear();
    fpgaSoftware.clear();
}

void TestVerilogConstraint::cleanup()
{
    // Removed here as well as in init, so the settings file also does not outlive the last test.
    QFile::remove(FpgaSettings::filePath());
    delete project;
    project = nullptr;
}

Vymodule *TestVerilogConstraint::chip(const QString &dataSize, const QString &pinType)
{
    // Only a top block of type exactly "constrain" yields text; notConstrain shows that other
    // types, even "Constrain", give a null string.
    Vymodule *top = makeBlock("board", nullptr, "constrain");
    Vymodule *design = makeBlock("fpga", top);
    Vyport *clk = makePort(design, "clk", "input", "1");
    Vyport *data = makePort(design, "data", "input", dataSize);
    Vyport *led = makePort(design, "led", "output", "1");
    // pinType becomes each pin's Datatype, which the generator turns into the I/O standard (see
    // ioStandard).
    makeWire(makePort(top, "P12", "output", "1", pinType), clk);
    makeWire(makePort(top, "A1", "output", "1", pinType), data);
    // Drawn from port to pin, the reverse of the A1 wire, yet the expected text still maps A2 to
    // data[1], so wire direction does not matter.
    makeWire(data, makePort(top, "A2", "output", "1", pinType));
    // Both ends are design ports and no top pin is involved, so no constraint line is expected for
    // clk or led here.
    makeWire(clk, led);
    return top;
}

void TestVerilogConstraint::useTool(const QString &vendor, const QString &software)
{
    QString error;
    // The keys carry a trailing colon, as the settings file stores them.
    QVERIFY2(FpgaSettings::write({{"Vendor:", vendor}, {"Software:", software}}, &error), qPrintable(error));
}

void TestVerilogConstraint::lines_data()
{
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<QString>("software");
    QTest::addColumn<QString>("tool"); // vendor and software as the header names them
    QTest::addColumn<QString>("body");
    const QString vivado = "set_property PACKAGE_PIN P12 [get_ports clk]\n"
                           "set_property IOSTANDARD LVCMOS33 [get_ports clk]\n"
                           "set_property PACKAGE_PIN A1 [get_ports {data[0]}]\n"
                           "set_property IOSTANDARD LVCMOS33 [get_ports {data[0]}]\n"
                           "set_property PACKAGE_PIN A2 [get_ports {data[1]}]\n"
                           "set_property IOSTANDARD LVCMOS33 [get_ports {data[1]}]\n";
    const QString quartus = "set_location_assignment PIN_P12 -to clk\n"
                            "set_location_assignment PIN_A1 -to data[0]\n"
                            "set_location_assignment PIN_A2 -to data[1]\n";
    // The fallback whenever the settings are rejected: the header names Xilinx Vivado and the body
    // is the Vivado text.
    const QString unset = "Xilinx FPGA with Software Vivado";
    // ISE uses the UCF form, with the bit in angle brackets, e.g. "data<0>".
    QTest::newRow("ISE") << "Xilinx" << "ISE" << "Xilinx FPGA with Software ISE"
                         << "NET \"clk\" LOC = \"P12\" ;\n"
                            "NET \"data<0>\" LOC = \"A1\" ;\n"
                            "NET \"data<1>\" LOC = \"A2\" ;\n";
    QTest::newRow("Vivado") << "Xilinx" << "Vivado" << unset << vivado;
    QTest::newRow("Quartus") << "Altera" << "Quartus" << "Altera FPGA with Software Quartus" << quartus;
    // With Altera, any known software still yields Quartus lines; only the header repeats the
    // software as stored.
    QTest::newRow("Altera with any software") << "Altera" << "Vivado" << "Altera FPGA with Software Vivado"
                                              << quartus;
    QTest::newRow("Altera without software") << "Altera" << "" << "Altera FPGA with Software " << quartus;
    // An empty vendor counts as Xilinx, but the settings are still accepted, unlike an unknown
    // vendor.
    QTest::newRow("empty vendor is Xilinx") << "" << "Vivado" << unset << vivado;
    // Xilinx paired with Quartus or with no software gives only the two header lines and no body.
    QTest::newRow("Xilinx Quartus: no tool") << "Xilinx" << "Quartus" << "Xilinx FPGA with Software Quartus" << "";
    QTest::newRow("Xilinx without software: no tool") << "Xilinx" << "" << "Xilinx FPGA with Software " << "";
    // Names the dialog does not offer count as no settings at all.
    QTest::newRow("unknown vendor: unset") << "Lattice" << "Diamond" << unset << vivado;
    QTest::newRow("unknown software: unset") << "Altera" << "Diamond" << unset << vivado;
    // Names are matched case-sensitively, so lowercase names fall back just like unknown ones.
    QTest::newRow("case matters: unset") << "xilinx" << "vivado" << unset << vivado;
    // A line break anywhere in a stored name rejects the whole setting, so the injected assignment
    // never appears.
    QTest::newRow("vendor with a line break: unset") << "Altera\nset_location_assignment PIN_X9 -to clk"
                                                      << "Quartus" << unset << vivado;
    QTest::newRow("software with a line break: unset")
        << "Xilinx" << "Vivado\nset_property PACKAGE_PIN X9 [get_ports clk]" << unset << vivado;
    // Leading and trailing blanks, tabs and line breaks are trimmed before the names are matched,
    // so this row is accepted.
    QTest::newRow("blanks around a name are no part of it") << " Altera " << "\tQuartus\n"
                                                             << "Altera FPGA with Software Quartus" << quartus;
}

void TestVerilogConstraint::lines()
{
    QFETCH(QString, vendor);
    QFETCH(QString, software);
    QFETCH(QString, tool);
    QFETCH(QString, body);
    useTool(vendor, software);
    // Set after useTool so that the final check proves constraintText rereads the settings and
    // sets fpgaVendor itself.
    fpgaVendor = "stale";
    std::unique_ptr<Vymodule> top(chip());
    Verilog v;
    QCOMPARE(v.constraintText(top.get()),
             "#This file is generated by Vyrex!\n#Pin Assignment for " + tool + ".\n" + body);
    // The global is the header's first word, e.g. "Altera FPGA with Software Quartus" gives
    // "Altera", and every "unset" row gives "Xilinx".
    QCOMPARE(fpgaVendor, tool.section(' ', 0, 0));
}

void TestVerilogConstraint::ioStandard_data()
{
    QTest::addColumn<QString>("datatype");
    QTest::addColumn<QString>("standard");
    QTest::newRow("wire") << "wire" << "LVCMOS33";
    QTest::newRow("reg") << "reg" << "LVCMOS33";
    QTest::newRow("LVCMOS33") << "LVCMOS33" << "LVCMOS33";
    QTest::newRow("LVCMOS25") << "LVCMOS25" << "LVCMOS25";
    QTest::newRow("trimmed") << " SSTL15 " << "SSTL15";
    // "wire" and "reg" map to LVCMOS33; any other value is used trimmed and as written, so "Wire"
    // passes through unchanged.
    QTest::newRow("case matters") << "Wire" << "Wire";
}

void TestVerilogConstraint::ioStandard()
{
    QFETCH(QString, datatype);
    QFETCH(QString, standard);
    useTool("Xilinx", "Vivado");
    std::unique_ptr<Vymodule> top(chip("4", datatype));
    Verilog v;
    // After the split, index 0 and 1 are the header, 2 and 3 are P12's PACKAGE_PIN and IOSTANDARD
    // lines, and 4 and 5 are A1's.
    const QStringList lines = v.constraintText(top.get()).split('\n');
    QCOMPARE(lines.value(3), "set_property IOSTANDARD " + standard + " [get_ports clk]");
    QCOMPARE(lines.value(5), "set_property IOSTANDARD " + standard + " [get_ports {data[0]}]");
}

void TestVerilogConstraint::busOrSingle_data()
{
    QTest::addColumn<QString>("datasize");
    QTest::addColumn<bool>("bus");
    QTest::newRow("1") << "1" << false;
    QTest::newRow("8") << "8" << true;
    QTest::newRow("7:0") << "7:0" << true;
    // As the Verilog declares them: one bit without a width.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("0") << "0" << false;
    // A width that is empty, "1", "0" or a range missing its low end counts as one bit, so no
    // index is written; "8", "7:0" and a name like "W" count as a bus.
    QTest::newRow("7:") << "7:" << false;
    QTest::newRow("W") << "W" << true;
}

void TestVerilogConstraint::busOrSingle()
{
    QFETCH(QString, datasize);
    QFETCH(bool, bus);
    // Altera with no software still gives Quartus lines (see lines_data), one per pin; index 3 and
    // 4 are A1 and A2, after P12 on index 2.
    useTool("Altera", "");
    std::unique_ptr<Vymodule> top(chip(datasize));
    Verilog v;
    const QStringList lines = v.constraintText(top.get()).split('\n');
    QCOMPARE(lines.value(3), QString(bus ? "set_location_assignment PIN_A1 -to data[0]"
                                         : "set_location_assignment PIN_A1 -to data"));
    QCOMPARE(lines.value(4), QString(bus ? "set_location_assignment PIN_A2 -to data[1]"
                                         : "set_location_assignment PIN_A2 -to data"));
}

// Vivado reads an ".xdc" file as Tcl: every line must be a command whose
// port argument names the bit, not a command of its own.
void TestVerilogConstraint::vivadoTextReadsAsTcl()
{
    const QString tclsh = QStandardPaths::findExecutable("tclsh");
    if (tclsh.isEmpty())
        QSKIP("tclsh is not installed");
    useTool("Xilinx", "Vivado");
    std::unique_ptr<Vymodule> top(chip());
    Verilog v;
    // Stub procs stand in for Vivado's: get_ports returns its argument and set_property prints its
    // three words. The braces around {data[0]} keep Tcl from running [0] as a command, so the
    // printed port is data[0].
    const QString script = "proc get_ports {name} { return $name }\n"
                           "proc set_property {key value ports} { puts \"$key $value $ports\" }\n" +
                           v.constraintText(top.get());
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // With no arguments tclsh reads its script from standard input, which is closed after writing
    // so the script ends.
    p.start(tclsh, QStringList());
    QVERIFY(p.waitForStarted());
    p.write(script.toUtf8());
    p.closeWriteChannel();
    // Waits up to 20 seconds for tclsh to finish.
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(QString::fromUtf8(p.readAll()), QString("PACKAGE_PIN P12 clk\n"
                                                     "IOSTANDARD LVCMOS33 clk\n"
                                                     "PACKAGE_PIN A1 data[0]\n"
                                                     "IOSTANDARD LVCMOS33 data[0]\n"
                                                     "PACKAGE_PIN A2 data[1]\n"
                                                     "IOSTANDARD LVCMOS33 data[1]\n"));
    // A zero exit code means Tcl hit no error on any generated line.
    QCOMPARE(p.exitCode(), 0);
}

void TestVerilogConstraint::valuesAddNoCommand_data()
{
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<QString>("software");
    QTest::addColumn<QString>("item"); // the pin P12, the port clk, the bit of A1 or the standard of P12
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("at"); // the line that shows the value
    QTest::addColumn<QString>("line");
    // Line breaks, ";", "[" and "]" become "_", while other characters stay; e.g. "P12\nsource
    // evil" becomes "P12_source evil" and the line count is unchanged.
    QTest::newRow("Vivado: a line break in a pin Name")
        << "Xilinx" << "Vivado" << "pin" << "P12\nsource evil" << 2
        << "set_property PACKAGE_PIN P12_source evil [get_ports clk]";
    QTest::newRow("Vivado: a command in the I/O standard")
        << "Xilinx" << "Vivado" << "standard" << "LVCMOS33]; exec touch pwned; #" << 3
        << "set_property IOSTANDARD LVCMOS33__ exec touch pwned_ # [get_ports clk]";
    // "bit" renames the wire found as "0", whose name gives A1's index; "0]}]; ..." becomes "0_}__
    // ...", with braces kept.
    QTest::newRow("Vivado: a command in a bit")
        << "Xilinx" << "Vivado" << "bit" << "0]}]; exec touch pwned; #" << 4
        << "set_property PACKAGE_PIN A1 [get_ports {data[0_}__ exec touch pwned_ #]}]";
    // A "\r\n" pair becomes two underscores, so the second assignment stays inside the first line.
    QTest::newRow("Quartus: a line in a port Name")
        << "Altera" << "Quartus" << "port" << "clk\r\nset_location_assignment PIN_X9 -to led" << 2
        << "set_location_assignment PIN_P12 -to clk__set_location_assignment PIN_X9 -to led";
    QTest::newRow("Quartus: a command in a bit")
        << "Altera" << "Quartus" << "bit" << "0]; exec touch pwned" << 3
        << "set_location_assignment PIN_A1 -to data[0__ exec touch pwned]";
    // For ISE, quotes pass through but ";" and the line break do not, giving the single line
    // shown.
    QTest::newRow("ISE: a line in a pin Name")
        << "Xilinx" << "ISE" << "pin" << "P12\" ;\nNET \"x" << 2 << "NET \"clk\" LOC = \"P12\" __NET \"x\" ;";
}

// The check lets only plain names through; should any other value reach the
// generator, it still adds no line and no command: no line break, ";", "["
// or "]" of a value is written, and Tcl, as Vivado reads the file, runs no
// command of it.
void TestVerilogConstraint::valuesAddNoCommand()
{
    QFETCH(QString, vendor);
    QFETCH(QString, software);
    QFETCH(QString, item);
    QFETCH(QString, value);
    QFETCH(int, at);
    QFETCH(QString, line);
    useTool(vendor, software);
    std::unique_ptr<Vymodule> top(chip());
    Verilog v;
    // Counted before any value is changed, so the comparison below shows no line was added or
    // removed.
    const int lines = v.constraintText(top.get()).count('\n');
    Vyport *pin = top->findPort("P12");
    // Changes exactly one item: P12's name, clk's name, P12's Datatype (the I/O standard) or the
    // name of wire "0" (A1's bit).
    if (item == "pin")
        pin->setPropertyValueAt(Vyport::NameRow, value);
    else if (item == "port")
        top->modules.first()->findPort("clk")->setPropertyValueAt(Vyport::NameRow, value);
    else if (item == "standard")
        pin->setPropertyValue("Datatype", value);
    else
        top->findWire("0")->setPropertyValueAt(Vywire::NameRow, value);
    const QString text = v.constraintText(top.get());
    QCOMPARE(text.count('\n'), lines);
    QCOMPARE(text.split('\n').value(at), line);

    const QString tclsh = QStandardPaths::findExecutable("tclsh");
    // The Tcl run applies only to Vivado rows and is skipped without failing when tclsh is absent.
    if (software != "Vivado" || tclsh.isEmpty())
        return;
    // Vivado reads the file as Tcl; every command that could run says so instead.
    const QString script = "proc get_ports {args} { return $args }\n"
                           "proc set_property {args} { puts set_property }\n"
                           "foreach run {exec source open file} { proc $run {args} \"puts {RAN $run}\" }\n"
                           + text;
    QProcess p;
    // Run inside the project folder so that any file a reached command could create would land
    // where the last check looks.
    p.setWorkingDirectory(project->path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(tclsh, QStringList());
    QVERIFY(p.waitForStarted());
    p.write(script.toUtf8());
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(20000));
    const QString ran = QString::fromUtf8(p.readAll());
    QVERIFY2(!ran.contains("RAN"), qPrintable(ran));
    QVERIFY(!QFileInfo::exists(project->path() + "/pwned"));
}

void TestVerilogConstraint::headerLines()
{
    std::unique_ptr<Vymodule> top(chip());
    Verilog v;
    const QList<QPair<QString, QString>> tools{{"Xilinx", "ISE"}, {"Xilinx", "Vivado"}, {"Altera", "Quartus"},
                                              {"Xilinx", "Quartus"}, {"Xilinx", "none"}};
    // Two header lines plus the body: ISE and Quartus one line per pin (3), Vivado two (6), Xilinx
    // with Quartus none, and "none" is unknown software, so it falls back to Vivado's 6.
    const QList<int> counts{2 + 3, 2 + 6, 2 + 3, 2, 2 + 6};
    for (int i = 0; i < tools.size(); ++i) {
        useTool(tools.at(i).first, tools.at(i).second);
        QCOMPARE(v.constraintHeaderLines(top.get()), counts.at(i));
        // Equals the newline count of the whole generated text, i.e. the number of generated lines
        // before the user's Code in the written file.
        QCOMPARE(v.constraintHeaderLines(top.get()), v.constraintText(top.get()).count('\n'));
    }
}

void TestVerilogConstraint::notConstrain()
{
    // Valid globals are set directly, so a null result can only come from the design type or the
    // null pointer.
    fpgaVendor = "Xilinx";
    fpgaSoftware = "Vivado";
    Verilog v;
    for (const char *type : {"module", "testbench", "model", "Constrain"}) {
        std::unique_ptr<Vymodule> top(chip());
        top->setPropertyValue("Type", type);
        QVERIFY(v.constraintText(top.get()).isNull());
        QCOMPARE(v.constraintHeaderLines(top.get()), 0);
    }
    QVERIFY(v.constraintText(nullptr).isNull());
    QCOMPARE(v.constraintHeaderLines(nullptr), 0);
    v.writeConstraintFile(nullptr);
    // A null design must not even create the constrain folder.
    QVERIFY(!QFileInfo::exists(project->path() + "/constrain"));
}

void TestVerilogConstraint::writeFile_data()
{
    QTest::addColumn<QByteArray>("settings"); // raw file; empty for none
    QTest::addColumn<QString>("suffix");      // empty: nothing written
    QTest::addColumn<QStringList>("globals"); // vendor, software, location, speed afterwards
    // Builds the raw file as a QDataStream-serialised QMap, the form the settings are read back
    // from.
    auto file = [](const QMap<QString, QString> &m) {
        QByteArray b;
        QDataStream out(&b, QIODevice::WriteOnly);
        out << m;
        return b;
    };
    QTest::newRow("no settings file") << QByteArray() << ".xdc" << QStringList{"Xilinx", "Vivado", "", ""};
    // Location and speed are also read from the file and trimmed, e.g. " lab " becomes "lab".
    QTest::newRow("Altera") << file({{"Vendor:", "Altera"}, {"Software:", "Quartus"}, {"Location:", " lab "},
                                     {"Speed:", "-6"}})
                            << ".qsf" << QStringList{"Altera", "Quartus", "lab", "-6"};
    QTest::newRow("Xilinx ISE") << file({{"Vendor:", " Xilinx"}, {"Software:", "ISE "}}) << ".ucf"
                                << QStringList{"Xilinx", "ISE", "", ""};
    QTest::newRow("Xilinx Vivado") << file({{"Vendor:", "Xilinx"}, {"Software:", "Vivado"}}) << ".xdc"
                                   << QStringList{"Xilinx", "Vivado", "", ""};
    // Xilinx with no software is the "no tool" case: the constrain folder is made, but no file is
    // written in it.
    QTest::newRow("Xilinx without Software key") << file({{"Vendor:", "Xilinx"}}) << ""
                                                 << QStringList{"Xilinx", "", "", ""};
    QTest::newRow("Altera without Software key") << file({{"Vendor:", "Altera"}}) << ".qsf"
                                                 << QStringList{"Altera", "", "", ""};
    QTest::newRow("no vendor key") << file({{"Software:", "Vivado"}}) << ".xdc"
                                   << QStringList{"Xilinx", "Vivado", "", ""};
    // An unreadable settings file falls back to Xilinx Vivado with empty location and speed.
    QTest::newRow("damaged file") << QByteArray::fromHex("0000000200000010") << ".xdc"
                                  << QStringList{"Xilinx", "Vivado", "", ""};
    // One rejected value discards the whole file, so the valid Location "lab" is dropped as well.
    QTest::newRow("software with a line break: as no file")
        << file({{"Vendor:", "Xilinx"}, {"Software:", "ISE\nNET \"led\" LOC = \"X9\" ;"}, {"Location:", "lab"}})
        << ".xdc" << QStringList{"Xilinx", "Vivado", "", ""};
}

void TestVerilogConstraint::writeFile()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, suffix);
    QFETCH(QStringList, globals);
    // An empty row writes nothing, leaving the file absent since init removed it.
    if (!settings.isEmpty()) {
        QFile f(FpgaSettings::filePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(settings);
    }
    // Stale values show that writing resets location and speed even when the file holds none.
    fpgaLocation = "stale";
    fpgaSpeed = "stale";
    std::unique_ptr<Vymodule> top(chip());
    // The design's Code is appended after the generated text, separated by one "\n", as the
    // content check below expects.
    top->setPropertyValue("Code", "# user lines\nset_property DRIVE 8 [get_ports led]");
    Verilog v;
    // Any message emitted through send would count as an error report; a good write emits none.
    QSignalSpy spy(&v, &Verilog::send);
    v.writeConstraintFile(top.get());
    QCOMPARE(spy.count(), 0);
    QCOMPARE((QStringList{fpgaVendor, fpgaSoftware, fpgaLocation, fpgaSpeed}), globals);

    const QDir folder(project->path() + "/constrain");
    QVERIFY(folder.exists());
    const QStringList written = folder.entryList(QDir::Files);
    if (suffix.isEmpty()) {
        QCOMPARE(written, QStringList());
        return;
    }
    // Exactly one file, named after the top block, "board", plus the vendor's suffix.
    QCOMPARE(written, QStringList{"board" + suffix});
    QFile f(folder.filePath("board" + suffix));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray content = f.readAll();
    QCOMPARE(QString::fromUtf8(content),
             v.constraintText(top.get()) + "\n# user lines\nset_property DRIVE 8 [get_ports led]");
    // Lines end in "\n" alone, with no carriage return.
    QVERIFY(!content.contains('\r'));
    QVERIFY(content.startsWith("#This file is generated by Vyrex!\n"));
}

void TestVerilogConstraint::nameStaysInFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("slash") << "../board";
    QTest::newRow("sub folder") << "sub/board";
    QTest::newRow("backslash") << "sub\\board";
    QTest::newRow("dots") << "..";
}

void TestVerilogConstraint::nameStaysInFolder()
{
    QFETCH(QString, name);
    std::unique_ptr<Vymodule> top(chip());
    // Sets the name as read from a design file, so names holding path separators or ".." can reach
    // the writer.
    top->setNameAsRead(name); // as a design file from elsewhere may hold it
    // The sub folder exists so that a write through "sub/board" could succeed if the name were not
    // refused.
    QDir(project->path()).mkpath("constrain/sub");
    Verilog v;
    QSignalSpy spy(&v, &Verilog::send);
    v.writeConstraintFile(top.get());
    // Refused names produce exactly one message, with the name quoted as it stands.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), "Error: the design name " + name +
                                             " cannot name a constraint file in the constrain folder, please rename it.");
    // Walks the whole project folder: no file may be written anywhere, whether inside or outside
    // constrain.
    QDirIterator it(project->path(), QDir::Files, QDirIterator::Subdirectories);
    QVERIFY2(!it.hasNext(), qPrintable(it.hasNext() ? it.next() : QString()));
}

// The moc include below is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestVerilogConstraint)
#include "tst_verilogconstraint.moc"

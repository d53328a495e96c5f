#include <QtTest>

#include <memory>

#include "designbuilder.h"
#include "designdocument.h"
#include "globals.h"
#include "icarus.h"
#include "verilog.h"

// Random designs drawn through the item API, one to four levels deep:
// library models with parameters and Code, placed with and without their
// own values, drawn blocks, buses of 1 to 64 bits, fan-out, top-to-child
// and child-to-child nets drawn in random order. Every one must compile
// with iverilog -Wall and simulate to what the drawing implies.
class TestVerilogRandom : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void randomDesigns_data();
    void randomDesigns();
};

namespace {

// A simulated value: bits of a width, or all z or all x.
struct Value {
    quint64 bits = 0;
    int width = 1;
    char state = 'v';

    QString text() const
    {
        if (state != 'v')
            return QString(width, QLatin1Char(state));
        return QString::number(bits, 2).rightJustified(width, '0');
    }
};

quint64 mask(int width)
{
    return width >= 64 ? ~quint64(0) : (quint64(1) << width) - 1;
}

struct PortSpec {
    QString name;
    bool output = false;
    QString size; // as the model's Datasize reads
};

struct Model;

struct Instance {
    Model *model = nullptr; // null: the drawn block
    QString name;
    QMap<QString, int> values; // its own parameter values
};

// One design file: a leaf with Code, or a design of instances.
struct Model {
    QString name;
    bool leaf = true;
    int depth = 1;
    QMap<QString, int> defaults;
    QMap<QString, int> addend; // leaf: per output, y = sum of inputs + addend + K
    QList<PortSpec> ports;
    QList<Instance> instances;
    // Signal sources of a design: a key per input, child output ("u1.y")
    // and Code output; each child input and top output reads one key.
    QMap<QString, QString> reads;          // "u1.a" or "out0" -> key
    QMap<QString, QPair<QString, int>> code; // Code output -> (input, addend)
};

int widthOf(const QString &size, const QMap<QString, int> &params)
{
    if (size == "W-1:0" || size == "W")
        return params.value("W");
    return size.toInt();
}

// The values a model gives its outputs.
QMap<QString, Value> evaluate(const Model *m, const QMap<QString, int> &params, const QMap<QString, Value> &inputs)
{
    QMap<QString, Value> out;
    if (!m) { // the drawn block defines no behaviour
        out.insert("o", Value{0, 4, 'z'});
        return out;
    }
    if (m->leaf) {
        quint64 sum = 0;
        bool defined = true;
        for (const PortSpec &p : m->ports) {
            if (!p.output) {
                defined = defined && inputs.value(p.name).state == 'v';
                sum += inputs.value(p.name).bits;
            }
        }
        for (const PortSpec &p : m->ports) {
            if (!p.output)
                continue;
            const int w = widthOf(p.size, params);
            Value v{0, w, defined ? 'v' : 'x'};
            if (defined)
                v.bits = (sum + quint64(m->addend.value(p.name)) + quint64(params.value("K"))) & mask(w);
            out.insert(p.name, v);
        }
        return out;
    }
    QMap<QString, Value> signal = inputs;
    for (auto it = m->code.cbegin(); it != m->code.cend(); ++it) {
        const Value in = inputs.value(it.value().first);
        signal.insert(it.key(), Value{(in.bits + quint64(it.value().second)) & mask(in.width), in.width, 'v'});
    }
    for (const Instance &inst : m->instances) {
        QMap<QString, Value> childIn;
        QMap<QString, int> childParams = inst.model ? inst.model->defaults : QMap<QString, int>();
        for (auto it = inst.values.cbegin(); it != inst.values.cend(); ++it)
            childParams.insert(it.key(), it.value());
        const QString prefix = inst.name + ".";
        for (auto it = m->reads.cbegin(); it != m->reads.cend(); ++it) {
            if (it.key().startsWith(prefix))
                childIn.insert(it.key().mid(prefix.size()), signal.value(it.value()));
        }
        const QMap<QString, Value> childOut = evaluate(inst.model, childParams, childIn);
        for (auto it = childOut.cbegin(); it != childOut.cend(); ++it)
            signal.insert(prefix + it.key(), it.value());
    }
    for (const PortSpec &p : m->ports) {
        if (p.output)
            out.insert(p.name, signal.value(m->reads.value(p.name, p.name)));
    }
    return out;
}

class DesignMaker
{
public:
    DesignMaker(quint32 seed, const QString &folder)
        : random(seed)
        , folder(folder)
    {
    }

    // Saves every file; returns the stimulus lines and the outputs with the
    // text each must show.
    bool make(QString *stimulus, QList<QPair<QString, QString>> *expected)
    {
        Model *dut = model(1 + int(random.bounded(4)));
        Vymodule *tb = makeBlock("tb", nullptr, "testbench");
        Vymodule *u = makeModel("dut", tb, dut->name, "Current/" + dut->name + ".model");
        QMap<QString, Value> inputs;
        QString display;
        for (const PortSpec &p : dut->ports) {
            const int w = widthOf(p.size, dut->defaults);
            Vyport *mine = makePort(tb, p.name, p.output ? "input" : "output", QString::number(w),
                                    p.output ? "wire" : "reg");
            Vyport *theirs = makePort(u, p.name, p.output ? "output" : "input", p.size);
            if (p.output) {
                makeWire(theirs, mine);
                display += "\t$display(\"" + p.name + "=%b\", " + p.name + ");\n";
            } else {
                makeWire(mine, theirs);
                const quint64 bits = random.generate64() & mask(w);
                inputs.insert(p.name, Value{bits, w, 'v'});
                *stimulus += "\t" + p.name + " = " + QString::number(w) + "'h" + QString::number(bits, 16) + ";\n";
            }
        }
        tb->setPropertyValue("Code", "initial begin\n" + *stimulus + "\t#1;\n" + display + "\t$finish;\nend");
        const QMap<QString, Value> out = evaluate(dut, dut->defaults, inputs);
        for (auto it = out.cbegin(); it != out.cend(); ++it)
            expected->append({it.key(), it.value().text()});
        return save(tb, "tb.test");
    }

    ~DesignMaker() { qDeleteAll(models); }

private:
    bool chance(double p) { return random.generateDouble() < p; }
    int between(int low, int high) { return low + int(random.bounded(high - low + 1)); }

    bool save(Vymodule *top, const QString &file)
    {
        DesignDocument doc(top);
        const bool ok = doc.save(folder + "/" + file);
        delete top;
        return ok;
    }

    // A model of the depth, sometimes one made before.
    Model *model(int depth)
    {
        QList<Model *> same;
        for (Model *m : qAsConst(models)) {
            if (m->depth == depth)
                same << m;
        }
        if (!same.isEmpty() && chance(0.3))
            return same.at(int(random.bounded(same.size())));
        return depth == 1 ? leaf() : design(depth);
    }

    QString sizeText(bool hasW)
    {
        if (hasW && chance(0.4))
            return "W-1:0";
        if (hasW && chance(0.3))
            return "W";
        const int pick = between(0, 3);
        return QString::number(pick == 0 ? 1 : pick == 1 ? 64 : between(1, 64));
    }

    Model *leaf()
    {
        auto *m = new Model;
        models << m;
        m->name = "leaf" + QString::number(models.size());
        const bool hasW = chance(0.7);
        const int w = between(1, 64), k = between(0, 9);
        m->defaults.insert("K", k);
        QString params = QString("K=%1;").arg(k);
        if (hasW) {
            m->defaults.insert("W", w);
            const QStringList forms{"W=%1;K=%2;", "W=%1;K=%2", "W = %1; K = %2", "K=%2;W=%1"};
            params = forms.at(between(0, 3)).arg(w).arg(k);
        } else if (chance(0.5)) {
            params = QString("K=%1").arg(k);
        }
        Vymodule *top = makeBlock(m->name);
        top->setPropertyValue("Parameters", params);
        const int ins = between(1, 3), outs = between(1, 2);
        QStringList sum;
        for (int i = 0; i < ins; ++i) {
            m->ports << PortSpec{"a" + QString::number(i), false, sizeText(hasW)};
            sum << m->ports.last().name;
        }
        QStringList code;
        for (int i = 0; i < outs; ++i) {
            m->ports << PortSpec{"y" + QString::number(i), true, sizeText(hasW)};
            m->addend.insert(m->ports.last().name, between(0, 99));
            code << "assign " + m->ports.last().name + " = " + sum.join(" + ") + " + " +
                        QString::number(m->addend.value(m->ports.last().name)) + " + K;";
        }
        for (const PortSpec &p : qAsConst(m->ports))
            makePort(top, p.name, p.output ? "output" : "input", p.size);
        top->setPropertyValue("Code", code.join('\n'));
        save(top, m->name + ".model");
        return m;
    }

    // The instance's own parameter values, and the text that gives them.
    QString instanceValues(const Model *m, QMap<QString, int> *values)
    {
        if (!m->leaf || chance(0.3))
            return QString();
        const bool hasW = m->defaults.contains("W");
        const int w = between(1, 64), k = between(0, 9);
        const int form = between(0, hasW ? 3 : 1);
        if (form <= 2)
            values->insert("K", k);
        if (form >= 2)
            values->insert("W", w);
        switch (form) {
        case 0:
            return QString("K=%1;").arg(k);
        case 1:
            return QString("X;K=%1").arg(k);
        case 2:
            return QString("W=%1;K=%2;").arg(w).arg(k);
        default:
            return QString("W=%1").arg(w);
        }
    }

    struct Signal {
        QString key;
        int width = 1;
        Vyport *driver = nullptr;
        QList<Vyport *> sinks;
        bool undriven = false; // the drawn block's output: z, for top outputs only
    };

    Model *design(int depth)
    {
        auto *m = new Model;
        models << m;
        m->name = "design" + QString::number(models.size());
        m->leaf = false;
        m->depth = depth;
        Vymodule *top = makeBlock(m->name);
        QList<Signal> sources;
        int inputs = 0, outputs = 0;
        auto newInput = [&](int width) {
            const QString name = "in" + QString::number(inputs++);
            m->ports << PortSpec{name, false, QString::number(width)};
            sources << Signal{name, width, makePort(top, name, "input", QString::number(width)), {}, false};
            return sources.size() - 1;
        };
        auto newOutput = [&](int s) {
            const QString name = "out" + QString::number(outputs++);
            m->ports << PortSpec{name, true, QString::number(sources.at(s).width)};
            m->reads.insert(name, sources.at(s).key);
            sources[s].sinks << makePort(top, name, "output", QString::number(sources.at(s).width));
        };
        auto feed = [&](Vyport *port, const QString &reader, int width) {
            QList<int> fit;
            for (int s = 0; s < sources.size(); ++s) {
                if (sources.at(s).width == width && !sources.at(s).undriven)
                    fit << s;
            }
            const int s = !fit.isEmpty() && chance(0.7) ? fit.at(int(random.bounded(fit.size()))) : newInput(width);
            sources[s].sinks << port;
            m->reads.insert(reader, sources.at(s).key);
        };

        QStringList code;
        if (chance(0.5)) {
            const int in = newInput(between(1, 64));
            const int add = between(1, 9);
            const bool reg = chance(0.5);
            const QString name = "lo" + QString::number(code.size());
            m->ports << PortSpec{name, true, QString::number(sources.at(in).width)};
            m->code.insert(name, {sources.at(in).key, add});
            Vyport *lo = makePort(top, name, "output", QString::number(sources.at(in).width), reg ? "reg" : "wire");
            sources << Signal{name, sources.at(in).width, lo, {}, false};
            code << (reg ? "always @(*) " : "assign ") + name + " = " + sources.at(in).key + " + " +
                        QString::number(add) + ";";
        }

        const int children = between(1, 3);
        for (int c = 0; c < children; ++c) {
            Model *child = model(c == 0 ? depth - 1 : between(1, depth - 1));
            Instance inst{child, "u" + QString::number(c + 1), {}};
            const QString params = instanceValues(child, &inst.values);
            Vymodule *u = makeModel(inst.name, top, child->name, "Current/" + child->name + ".model");
            u->setPropertyValue("Parameters", params);
            QMap<QString, int> resolved = child->defaults;
            for (auto it = inst.values.cbegin(); it != inst.values.cend(); ++it)
                resolved.insert(it.key(), it.value());
            for (const PortSpec &p : qAsConst(child->ports)) {
                Vyport *port = makePort(u, p.name, p.output ? "output" : "input", p.size);
                const int width = widthOf(p.size, resolved);
                if (p.output)
                    sources << Signal{inst.name + "." + p.name, width, port, {}, false};
                else
                    feed(port, inst.name + "." + p.name, width);
            }
            m->instances << inst;
        }
        if (chance(0.3)) {
            // The default name of a drawn block, the same in every design.
            Vymodule *d = makeBlock("module1", top);
            d->setPropertyValue("Parameters", "W = 2 * 2");
            m->instances << Instance{nullptr, "module1", {}};
            feed(makePort(d, "i", "input", "W-1:0"), "module1.i", 4);
            sources << Signal{"module1.o", 4, makePort(d, "o", "output", "W-1:0"), {}, true};
        }

        const int count = sources.size();
        for (int s = 0; s < count; ++s) {
            const bool childOutput = sources.at(s).key.contains('.');
            const bool input = sources.at(s).key.startsWith("in");
            if (childOutput && chance(0.6)) {
                newOutput(s);
                if (chance(0.3))
                    newOutput(s);
            } else if (input && chance(0.15)) {
                newOutput(s); // straight through
            }
        }
        if (outputs == 0 && m->code.isEmpty()) {
            int last = count - 1;
            while (!sources.at(last).key.contains('.'))
                --last;
            newOutput(last);
        }

        // Each net as a tree grown from its driver in random order, the
        // wires of all nets drawn in one shuffled order and direction.
        QList<QPair<Vyport *, Vyport *>> wires;
        for (const Signal &s : qAsConst(sources)) {
            QList<Vyport *> members{s.driver};
            QList<Vyport *> sinks = s.sinks;
            std::shuffle(sinks.begin(), sinks.end(), random);
            for (Vyport *sink : qAsConst(sinks)) {
                QList<Vyport *> near;
                for (Vyport *p : qAsConst(members)) {
                    if (p->block() != top || sink->block() != top)
                        near << p;
                }
                if (near.isEmpty())
                    near = members;
                Vyport *to = near.at(int(random.bounded(near.size())));
                wires << (chance(0.5) ? qMakePair(to, sink) : qMakePair(sink, to));
                members << sink;
            }
        }
        std::shuffle(wires.begin(), wires.end(), random);
        for (const auto &w : qAsConst(wires))
            makeWire(w.first, w.second);
        top->setPropertyValue("Code", code.join('\n'));
        save(top, m->name + ".model");
        return m;
    }

    QRandomGenerator random;
    QString folder;
    QList<Model *> models;
};

} // namespace

void TestVerilogRandom::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable("iverilog").isEmpty() && !QStandardPaths::findExecutable("vvp").isEmpty(),
             "iverilog and vvp must be installed");
}

// Seeds in rows of 50; VYREX_RANDOM_SEED and VYREX_RANDOM_DESIGNS run
// other ones (one row).
void TestVerilogRandom::randomDesigns_data()
{
    QTest::addColumn<quint32>("first");
    QTest::addColumn<int>("designs");
    if (qEnvironmentVariableIsSet("VYREX_RANDOM_DESIGNS")) {
        const quint32 first = quint32(qEnvironmentVariableIntValue("VYREX_RANDOM_SEED"));
        QTest::newRow("chosen seeds") << first << qEnvironmentVariableIntValue("VYREX_RANDOM_DESIGNS");
        return;
    }
    for (quint32 first = 0; first < 200; first += 50)
        QTest::newRow(qPrintable(QString("seeds %1 to %2").arg(first).arg(first + 49))) << first << 50;
}

void TestVerilogRandom::randomDesigns()
{
    QFETCH(quint32, first);
    QFETCH(int, designs);
    int compiled = 0, simulated = 0;
    QString firstFailure;
    for (int n = 0; n < designs; ++n) {
        const quint32 seed = first + quint32(n);
        QTemporaryDir project;
        QVERIFY(project.isValid());
        projectDir = QDir(project.path());
        libraryMap.clear();
        libraryMap.insert("Current", project.path());
        QString stimulus;
        QList<QPair<QString, QString>> expected;
        DesignMaker maker(seed, project.path());
        QVERIFY(maker.make(&stimulus, &expected));

        Verilog v;
        v.generateFile("Current/tb.test");
        int code = 0;
        const QString program = project.path() + "/tb.vvp";
        const QString log = compileFolder(project.path() + "/verilog", program, &code, {"-Wall"});
        const QStringList warnings = drawingWarnings(log);
        if (code != 0 || !warnings.isEmpty()) {
            if (firstFailure.isEmpty())
                firstFailure = QString("seed %1 does not compile:\n%2\n%3").arg(seed).arg(log,
                                                                                    verilogListing(project.path() + "/verilog"));
            continue;
        }
        ++compiled;
        const QString out = runProgram(QStandardPaths::findExecutable("vvp"), {"-n", program}, project.path(), &code);
        QStringList wrong;
        for (const auto &e : qAsConst(expected)) {
            if (!out.contains(e.first + "=" + e.second + "\n"))
                wrong << e.first + " should be " + e.second;
        }
        if (code != 0 || !wrong.isEmpty()) {
            if (firstFailure.isEmpty())
                firstFailure = QString("seed %1 simulates wrong: %2\n%3\n%4")
                                   .arg(seed)
                                   .arg(wrong.join(", "), out, verilogListing(project.path() + "/verilog"));
            continue;
        }
        ++simulated;
    }
    libraryMap.clear();
    qInfo().noquote() << QString("%1 random designs: %2 compile (%3%), %4 of those simulate as drawn")
                             .arg(designs)
                             .arg(compiled)
                             .arg(designs ? 100.0 * compiled / designs : 0, 0, 'f', 1)
                             .arg(simulated);
    QVERIFY2(compiled == designs && simulated == designs, qPrintable(firstFailure));
}

QTEST_MAIN(TestVerilogRandom)
#include "tst_verilograndom.moc"

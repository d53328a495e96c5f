#include <QtTest>

#include <memory>

#include "designbuilder.h"
#include "designdocument.h"
#include "globals.h"
#include "graph.h"
#include "icarus.h"
#include "scene.h"
#include "verilog.h"

// Random designs, one to four levels deep: library models with parameters
// (plain, typed, ranged, strings, conditions, concatenations and
// replications) and Code, placed with and without their own values, signed
// outputs, drawn blocks of the
// default name, buses of 1 to 64 bits, fan-out, top-to-child and
// child-to-child nets drawn in random order with the canvas's own connect
// operation, outputs the Code drives (reg, or wire ones it assigns, also
// through a concatenation) and outputs that follow them. Each Datatype the
// dock offers is drawn on each direction: wire and reg outputs, wire inputs
// and inouts (the models read their inouts as inputs), and now and then a
// reg input or inout. Some get a second driver on a net: a wire that joins
// two driven nets, or a reg output following a Code-driven one. Each file
// goes through the design-rule check first: the check refuses exactly the
// files drawn with a second driver or a reg input or inout, and every
// design without one must compile with iverilog -Wall and simulate to what
// the drawing implies.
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
    bool undriven = false; // an output that only a drawn block's output feeds
    bool inout = false;    // an input declared inout
};

QString direction(const PortSpec &p)
{
    return p.output ? "output" : p.inout ? "inout" : "input";
}

struct Model;

struct Instance {
    Model *model = nullptr; // null: the drawn block
    QString name;
    QMap<QString, int> values; // its own parameter values
    char floating = 'z';       // the drawn block's output: z, or x when it is a reg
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
    bool faulty = false; // it, or a model below it, has a net with two drivers or a reg input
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
        QMap<QString, Value> childOut = evaluate(inst.model, childParams, childIn);
        if (!inst.model)
            childOut["o"].state = inst.floating;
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
    bool make(QString *stimulus, QList<QPair<QString, QString>> *expected, bool *faulty)
    {
        Model *dut = model(1 + int(random.bounded(4)));
        *faulty = dut->faulty;
        Vymodule *tb = makeBlock("tb", nullptr, "testbench");
        Graph *canvas = drawOn(tb);
        Vymodule *u = makeModel("dut", tb, dut->name, "Current/" + dut->name + ".model");
        QMap<QString, Value> inputs;
        QString display, assigns;
        for (const PortSpec &p : dut->ports) {
            const int w = widthOf(p.size, dut->defaults);
            // An inout is joined to a net, which the Code assigns.
            Vyport *mine = makePort(tb, p.name, p.output ? "input" : "output", QString::number(w),
                                    p.output || p.inout ? "wire" : "reg");
            Vyport *theirs = makePort(u, p.name, direction(p), p.size);
            if (p.output) {
                connect(canvas, theirs, mine);
                display += "\t$display(\"" + p.name + "=%b\", " + p.name + ");\n";
            } else {
                connect(canvas, mine, theirs);
                const quint64 bits = random.generate64() & mask(w);
                inputs.insert(p.name, Value{bits, w, 'v'});
                const QString value = QString::number(w) + "'h" + QString::number(bits, 16) + ";\n";
                if (p.inout)
                    assigns += "assign " + p.name + " = " + value;
                else
                    *stimulus += "\t" + p.name + " = " + value;
            }
        }
        tb->setPropertyValue("Code",
                             assigns + "initial begin\n" + *stimulus + "\t#1;\n" + display + "\t$finish;\nend");
        const QMap<QString, Value> out = evaluate(dut, dut->defaults, inputs);
        for (auto it = out.cbegin(); it != out.cend(); ++it)
            expected->append({it.key(), it.value().text()});
        return save(canvas, "tb.test");
    }

    ~DesignMaker()
    {
        qDeleteAll(canvases);
        qDeleteAll(models);
    }

    // The first error of each file the check refused, after the file name.
    QStringList refusals;
    // The files drawn with a second driver on a net or a reg input.
    QStringList faultyFiles;

private:
    bool chance(double p) { return random.generateDouble() < p; }
    int between(int low, int high) { return low + int(random.bounded(high - low + 1)); }

    // The canvas a design is drawn on; its scene holds the top block.
    Graph *drawOn(Vymodule *top)
    {
        canvases << new Graph(top, &area);
        return canvases.last();
    }

    // A wire as the Connect tool draws it; two ports of the top block, which
    // the tool cannot join, as a design file may hold them.
    void connect(Graph *canvas, Vyport *from, Vyport *to)
    {
        if (from->block() == to->block())
            makeWire(from, to);
        else
            canvas->scene->connectPorts(from, to);
    }

    // Checks the design, then writes its file.
    bool save(Graph *canvas, const QString &file)
    {
        QStringList errors;
        QObject::connect(canvas->scene, &Scene::send, [&errors](const QString &text, int level, const QString &) {
            if (level > 0)
                errors << text;
        });
        if (canvas->check() > 0)
            refusals << file + ": " + errors.value(0);
        QObject::disconnect(canvas->scene, &Scene::send, nullptr, nullptr);
        DesignDocument doc(canvas->scene->topModule);
        return doc.save(folder + "/" + file);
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
        // K as everyday Verilog writes a value: a number, a type or range
        // before it, a condition of comparisons, a concatenation.
        const QStringList ks{"K=%1", "integer K = %1", "[7:0] K = 8'd%1", "K = (%1 <= 9 && %1 != 10) ? %1 : 0",
                             "K = {28'd0, 4'd%1}", "signed [4:0] K = %1"};
        const QString kEntry = ks.at(between(0, ks.size() - 1)).arg(k);
        QString params = kEntry + ";";
        if (hasW) {
            m->defaults.insert("W", w);
            const QStringList forms{"W=%1;%2;", "W=%1;%2", "W = %1; %2", "%2;W=%1"};
            params = forms.at(between(0, 3)).arg(w).arg(kEntry);
        } else if (chance(0.5)) {
            params = kEntry;
        }
        // Now and then a name, which the Code does not read, and a value of
        // zeros it adds.
        const bool extras = chance(0.3);
        if (extras)
            params += QString(";NAME = \"%1; the leaf\", ZERO = {8{1'b0}}").arg(m->name);
        Vymodule *top = makeBlock(m->name);
        Graph *canvas = drawOn(top);
        top->setPropertyValue("Parameters", params);
        const int ins = between(1, 3), outs = between(1, 2);
        QStringList sum;
        for (int i = 0; i < ins; ++i) {
            m->ports << PortSpec{"a" + QString::number(i), false, sizeText(hasW), false, chance(0.2)};
            sum << m->ports.last().name;
        }
        QStringList code;
        QSet<QString> regs;
        for (int i = 0; i < outs; ++i) {
            m->ports << PortSpec{"y" + QString::number(i), true, sizeText(hasW)};
            const QString name = m->ports.last().name;
            m->addend.insert(name, between(0, 99));
            const QString value = sum.join(" + ") + " + " + QString::number(m->addend.value(name)) + " + K"
                                  + (extras ? " + ZERO;" : ";");
            if (chance(0.5)) {
                regs << name;
                code << "always @(*) " + name + " = " + value;
            } else {
                code << "assign " + name + " = " + value;
            }
        }
        // Now and then an input or inout declared reg, which the check refuses.
        const QString variable = chance(0.02) ? sum.at(int(random.bounded(sum.size()))) : QString();
        // An output may hold signed values: the sum is the same bits.
        for (const PortSpec &p : qAsConst(m->ports)) {
            const QString type = regs.contains(p.name) || p.name == variable ? "reg" : "wire";
            makePort(top, p.name, direction(p), p.size, p.output && chance(0.3) ? type + " signed" : type);
        }
        if (!variable.isEmpty()) {
            m->faulty = true;
            faultyFiles << m->name + ".model";
        }
        top->setPropertyValue("Code", code.join('\n'));
        save(canvas, m->name + ".model");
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
            return chance(0.5) ? QString("K=%1;").arg(k) : QString("K = {28'd0, 4'd%1}").arg(k);
        case 1:
            return chance(0.5) ? QString(" K = %1 ; ").arg(k) : QString("K = (%1 > 4) ? %1 : %1; NAME = \"u\"").arg(k);
        case 2:
            return QString("W=%1;K=%2;").arg(w).arg(k);
        default:
            return QString("W=%1").arg(w);
        }
    }

    // The Code's concatenation form for an output: a carry of the Code's
    // own, declared into code, takes the bit above the output's, which
    // stands with a select or in a concatenation of its own.
    QString concatenation(const QString &output, int width, bool reg, QStringList *code)
    {
        const QString carry = output + "_c";
        *code << (reg ? "reg " : "wire ") + carry + ";";
        const QString bits = width > 1 && chance(0.5) ? output + "[" + QString::number(width - 1) + ":0]"
                                                      : "{" + output + "}";
        return "{" + carry + ", " + bits + "}";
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
        Graph *canvas = drawOn(top);
        QList<Signal> sources;
        int inputs = 0, outputs = 0;
        bool variableInput = false; // an input of the design or of the drawn block declared reg
        auto newInput = [&](int width) {
            const QString name = "in" + QString::number(inputs++);
            m->ports << PortSpec{name, false, QString::number(width)};
            sources << Signal{name, width, makePort(top, name, "input", QString::number(width)), {}, false};
            return sources.size() - 1;
        };
        auto newOutput = [&](int s) {
            const QString name = "out" + QString::number(outputs++);
            m->ports << PortSpec{name, true, QString::number(sources.at(s).width), sources.at(s).undriven};
            m->reads.insert(name, sources.at(s).key);
            sources[s].sinks << makePort(top, name, "output", QString::number(sources.at(s).width));
        };
        QList<int> coded; // the sources that are outputs the Code drives
        auto feed = [&](Vyport *port, const QString &reader, int width) {
            QList<int> fit, fitCoded;
            // An inout joined to a reg output the Code drives would need it to be a net.
            const bool inout = port->propertyValue("Inout") == "inout";
            for (int s = 0; s < sources.size(); ++s) {
                if (sources.at(s).width == width && !sources.at(s).undriven
                    && !(inout && sources.at(s).driver->propertyValue("Datatype") == "reg"))
                    (coded.contains(s) ? fitCoded : fit) << s;
            }
            // An output the Code drives is read often: outputs may follow
            // it through the reader.
            int s = !fit.isEmpty() && chance(0.7) ? fit.at(int(random.bounded(fit.size()))) : -1;
            if (!fitCoded.isEmpty() && chance(0.6))
                s = fitCoded.at(int(random.bounded(fitCoded.size())));
            if (s < 0)
                s = newInput(width);
            sources[s].sinks << port;
            m->reads.insert(reader, sources.at(s).key);
        };

        // Outputs the Code drives, each from an input: a reg one always, a
        // wire one as its Code assigns it. A second one now and then reads
        // the first one's input, so that a wire may join the two.
        QStringList code;
        const int codeOutputs = chance(0.5) ? between(1, 2) : 0;
        int firstInput = -1;
        for (int k = 0; k < codeOutputs; ++k) {
            // Mostly of a width the children's ports often have, so that
            // they read it.
            const int often = chance(0.5) ? 1 : 64;
            const int in = k > 0 && chance(0.5) ? firstInput : newInput(chance(0.8) ? often : between(1, 64));
            if (k == 0)
                firstInput = in;
            const QString key = sources.at(in).key;
            const int width = sources.at(in).width;
            const int add = between(1, 9);
            const bool reg = chance(0.5);
            const QString name = "lo" + QString::number(k);
            m->ports << PortSpec{name, true, QString::number(width)};
            m->code.insert(name, {key, add});
            Vyport *lo = makePort(top, name, "output", QString::number(width), reg ? "reg" : "wire");
            coded << sources.size();
            sources << Signal{name, width, lo, {}, false};
            const QString value = key + " + " + QString::number(add);
            const QString target = chance(0.3) ? concatenation(name, width, reg, &code) : name;
            if (reg)
                code << (chance(0.5) ? "always @(*) " + target + " = " + value + ";"
                                     : "always @(*) begin\n\t" + target + " <= " + value + ";\nend");
            else
                code << (chance(0.5) ? "assign " + target + " = " + value + ";"
                                     : "assign /* from " + key + " */ " + target + " = " + value + ";");
        }

        const int children = between(1, 3);
        for (int c = 0; c < children; ++c) {
            Model *child = model(c == 0 ? depth - 1 : between(1, depth - 1));
            Instance inst{child, "u" + QString::number(c + 1), {}};
            const QString params = instanceValues(child, &inst.values);
            m->faulty = m->faulty || child->faulty;
            Vymodule *u = makeModel(inst.name, top, child->name, "Current/" + child->name + ".model");
            u->setPropertyValue("Parameters", params);
            QMap<QString, int> resolved = child->defaults;
            for (auto it = inst.values.cbegin(); it != inst.values.cend(); ++it)
                resolved.insert(it.key(), it.value());
            // The child's inputs read signals from before it: none of its
            // own outputs, whatever the order of its ports.
            QList<Signal> made;
            for (const PortSpec &p : qAsConst(child->ports)) {
                Vyport *port = makePort(u, p.name, direction(p), p.size);
                const int width = widthOf(p.size, resolved);
                if (p.output)
                    made << Signal{inst.name + "." + p.name, width, port, {}, p.undriven};
                else
                    feed(port, inst.name + "." + p.name, width);
            }
            sources << made;
            m->instances << inst;
        }
        if (chance(0.3)) {
            // The default name of a drawn block, the same in every design;
            // the blocks are drawn alike or not.
            Vymodule *d = makeBlock("module1", top);
            const QStringList forms{"W = 2 * 2", "W = 4", "integer W = 4", "W = (2 > 1) ? 4 : 8; NAME = \"drawn\""};
            d->setPropertyValue("Parameters", forms.at(between(0, forms.size() - 1)));
            const bool reg = chance(0.5);
            m->instances << Instance{nullptr, "module1", {}, reg ? 'x' : 'z'};
            Vyport *i = makePort(d, "i", "input", "W-1:0");
            feed(i, "module1.i", 4);
            if (chance(0.03)) {
                i->setPropertyValue("Datatype", "reg");
                variableInput = true;
            }
            sources << Signal{"module1.o", 4, makePort(d, "o", "output", "W-1:0", reg ? "reg" : "wire"), {}, true};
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
        // Outputs that follow one the Code drives, joined to it through a
        // child input that reads it, as the Connect tool draws "out follows
        // lo"; a comment in the Code may name them. Now and then a follower
        // is declared reg, so that the Code would drive it too: a second
        // driver on the net.
        bool secondDriver = false;
        for (int s : qAsConst(coded)) {
            const QList<Vyport *> &sinks = sources.at(s).sinks;
            if (!chance(0.8) || std::none_of(sinks.begin(), sinks.end(), [top](Vyport *p) { return p->block() != top; }))
                continue;
            for (int f = between(1, 2); f > 0; --f) {
                newOutput(s);
                Vyport *follower = sources.at(s).sinks.last();
                if (chance(0.1)) {
                    follower->setPropertyValue("Datatype", "reg");
                    secondDriver = true;
                } else if (chance(0.3)) {
                    code << "/* " + follower->name() + " = " + sources.at(s).key + "; */";
                }
            }
        }
        if (outputs == 0 && m->code.isEmpty()) {
            int last = count - 1;
            while (!sources.at(last).key.contains('.'))
                --last;
            newOutput(last);
        }

        // The Code written before the wires are drawn, or after them.
        const bool codeFirst = chance(0.5);
        if (codeFirst)
            top->setPropertyValue("Code", code.join('\n'));

        // Each net as a tree grown from its driver in random order, the
        // wires of all nets drawn in one shuffled order and direction.
        QList<QPair<Vyport *, Vyport *>> wires;
        for (const Signal &s : qAsConst(sources)) {
            QList<Vyport *> members{s.driver};
            QList<Vyport *> sinks = s.sinks;
            std::shuffle(sinks.begin(), sinks.end(), random);
            for (int k = 0; k < sinks.size(); ++k) {
                Vyport *sink = sinks.at(k);
                // The Connect tool joins no two ports of one block: a port
                // waits for a port of another block on its net, when one is
                // still to come.
                QList<Vyport *> near;
                for (Vyport *p : qAsConst(members)) {
                    if (p->block() != sink->block())
                        near << p;
                }
                if (near.isEmpty() && std::any_of(sinks.begin() + k + 1, sinks.end(),
                                                  [sink](Vyport *p) { return p->block() != sink->block(); })) {
                    sinks.append(sinks.takeAt(k--));
                    continue;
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
            connect(canvas, w.first, w.second);

        // Now and then a wire from a child output to a top input or an
        // output the Code drives, or to a child input of a net that one of
        // them or a child output drives; or a wire from the second output
        // the Code drives to a child input that reads the first: two
        // drivers on one net.
        if (chance(0.1)) {
            QList<int> outputs;
            QList<QPair<int, Vyport *>> targets;
            for (int s = 0; s < sources.size(); ++s) {
                const Signal &signal = sources.at(s);
                const bool child = signal.driver->block() != top;
                if (child)
                    outputs << s;
                if (!child && !signal.key.startsWith("in") && !coded.contains(s))
                    continue;
                if (!child)
                    targets << qMakePair(s, signal.driver);
                for (Vyport *sink : signal.sinks) {
                    if (sink->block() != top)
                        targets << qMakePair(s, sink);
                }
            }
            const int from = outputs.isEmpty() ? -1 : outputs.at(int(random.bounded(outputs.size())));
            QList<Vyport *> ends;
            for (const auto &t : qAsConst(targets)) {
                if (from >= 0 && t.first != from && sources.at(t.first).width == sources.at(from).width &&
                    t.second->block() != sources.at(from).driver->block())
                    ends << t.second;
            }
            if (from >= 0 && !ends.isEmpty()) {
                connect(canvas, sources.at(from).driver, ends.at(int(random.bounded(ends.size()))));
                secondDriver = true;
            }
        } else if (coded.size() == 2 && chance(0.5)) {
            const Signal &first = sources.at(coded.first());
            const Signal &second = sources.at(coded.last());
            QList<Vyport *> ends;
            for (Vyport *sink : first.sinks) {
                if (sink->block() != top && first.width == second.width)
                    ends << sink;
            }
            if (!ends.isEmpty()) {
                connect(canvas, second.driver, ends.at(int(random.bounded(ends.size()))));
                secondDriver = true;
            }
        }
        if (chance(0.02)) {
            QList<Vyport *> ins;
            for (Vyport *port : qAsConst(top->ports)) {
                if (port->propertyValue("Inout") == "input")
                    ins << port;
            }
            if (!ins.isEmpty()) {
                ins.at(int(random.bounded(ins.size())))->setPropertyValue("Datatype", "reg");
                variableInput = true;
            }
        }
        if (secondDriver || variableInput) {
            m->faulty = true;
            faultyFiles << m->name + ".model";
        }
        if (!codeFirst)
            top->setPropertyValue("Code", code.join('\n'));
        save(canvas, m->name + ".model");
        return m;
    }

    QRandomGenerator random;
    QString folder;
    QList<Model *> models;
    QObject area; // the scenes' parent, as the document area is
    QList<Graph *> canvases;
};

} // namespace

void TestVerilogRandom::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable("iverilog").isEmpty() && !QStandardPaths::findExecutable("vvp").isEmpty(),
             "iverilog and vvp must be installed");
}

// Seeds in rows of 10, which CTest runs side by side (tests/CMakeLists.txt);
// VYREX_RANDOM_SEED and VYREX_RANDOM_DESIGNS run other ones (one row).
void TestVerilogRandom::randomDesigns_data()
{
    QTest::addColumn<quint32>("first");
    QTest::addColumn<int>("designs");
    if (qEnvironmentVariableIsSet("VYREX_RANDOM_DESIGNS")) {
        const quint32 first = quint32(qEnvironmentVariableIntValue("VYREX_RANDOM_SEED"));
        QTest::newRow("chosen seeds") << first << qEnvironmentVariableIntValue("VYREX_RANDOM_DESIGNS");
        return;
    }
    for (quint32 first = 0; first < 200; first += 10)
        QTest::newRow(qPrintable(QString("seeds %1 to %2").arg(first).arg(first + 9))) << first << 10;
}

void TestVerilogRandom::randomDesigns()
{
    QFETCH(quint32, first);
    QFETCH(int, designs);
    int refused = 0, compiled = 0, simulated = 0;
    int refusedCount = 0, faultyCount = 0; // files
    QMap<QString, int> reasons;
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
        bool faulty = false;
        QVERIFY(maker.make(&stimulus, &expected, &faulty));
        // The check refuses exactly the files drawn with a second driver or
        // a reg input, for their drivers.
        QStringList refusedFiles;
        for (const QString &why : qAsConst(maker.refusals)) {
            refusedFiles << why.section(": ", 0, 0);
            reasons[why.section(": ", 1).replace(QRegularExpression("\"[^\"]*\""), "\"...\"")] += 1;
        }
        QStringList drawnFaulty = maker.faultyFiles;
        refusedFiles.sort();
        drawnFaulty.sort();
        refusedCount += refusedFiles.size();
        faultyCount += drawnFaulty.size();
        const bool drivers = std::all_of(maker.refusals.begin(), maker.refusals.end(), [](const QString &why) {
            return why.contains(" drive one net, which can have only one driver.")
                   || why.contains("\" drives it: only the Code can drive it.")
                   || why.contains(", but its value comes from outside its module: only the Code can drive a variable.");
        });
        if (firstFailure.isEmpty() && (refusedFiles != drawnFaulty || !drivers))
            firstFailure = QString("seed %1: drawn with a second driver or a reg input: %2; refused: %3")
                               .arg(seed)
                               .arg(drawnFaulty.isEmpty() ? QString("none") : drawnFaulty.join(", "),
                                    maker.refusals.isEmpty() ? QString("none") : maker.refusals.join(" | "));
        if (!maker.refusals.isEmpty() || faulty) {
            ++refused;
            continue;
        }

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
    QStringList why;
    for (auto it = reasons.cbegin(); it != reasons.cend(); ++it)
        why << QString("%1 x %2").arg(it.value()).arg(it.key());
    const int passed = designs - refused;
    qInfo().noquote() << QString("%1 random designs: %2 refused by the check (%3%; %4), %5 of the %6 that pass "
                                 "compile (%7%), %8 of those simulate as drawn; %9 files refused, %10 drawn with a "
                                 "second driver or a reg input")
                             .arg(designs)
                             .arg(refused)
                             .arg(designs ? 100.0 * refused / designs : 0, 0, 'f', 1)
                             .arg(why.isEmpty() ? QString("no errors") : why.join(", "))
                             .arg(compiled)
                             .arg(passed)
                             .arg(passed ? 100.0 * compiled / passed : 0, 0, 'f', 1)
                             .arg(simulated)
                             .arg(refusedCount)
                             .arg(faultyCount);
    QVERIFY2(firstFailure.isEmpty() && compiled == passed && simulated == passed, qPrintable(firstFailure));
    QCOMPARE(refusedCount, faultyCount);
}

QTEST_MAIN(TestVerilogRandom)
#include "tst_verilograndom.moc"

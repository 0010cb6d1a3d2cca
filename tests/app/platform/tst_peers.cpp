// How the contract gives controls their native counterparts
// (app/platform/peers.h), through a front end of the test's own whose native
// objects are numbers and whose peers write down what they are shown.
#include "app/platform/peers.h"

#include <QTest>

#include <map>

namespace {

// What the test's front end was asked and shown, in order.
struct Log {
    QStringList made;  // "listBox List1": the maker's method and the control
    QStringList shown; // what a peer was told (seen())
    QStringList gone;  // "Label1 caption": what a peer read as it went
};

// "List1 1", "List1 8 a,c": a change a peer of the control named was
// told of, with a list box's items as the peer read them then.
QString entry(const std::string &name, Change what, const QString &items = {})
{
    return QString::fromStdString(name) + " " + QString::number(int(what)) + (what == Change::Items ? " " + items : "");
}

QString seen(const Control &control, Change what)
{
    QStringList items;
    if (control.kind() == Control::Kind::ListBox)
        for (const std::string &item : static_cast<const ListBox &>(control).items())
            items << QString::fromStdString(item);
    return entry(control.name(), what, items.join(','));
}

class NumberPeer : public NativePeer<int> {
public:
    NumberPeer(Control &control, int number, Log &log) : NativePeer(control, number), m_log(log) {}
    ~NumberPeer() override
    {
        m_log.gone << QString::fromStdString(m_control.name() + " " + m_control.Caption());
    }
    void changed(Change what) override { m_log.shown << seen(m_control, what); }

private:
    Log &m_log;
};

class NumberMaker : public PeerMaker {
public:
    Log log;
    std::map<const Control *, int> numbers; // the number each control was given

    std::unique_ptr<Peer> commandButton(CommandButton &c) override { return make("commandButton", c); }
    std::unique_ptr<Peer> optionButton(OptionButton &c) override { return make("optionButton", c); }
    std::unique_ptr<Peer> frame(Frame &c) override { return make("frame", c); }
    std::unique_ptr<Peer> listBox(ListBox &c) override { return make("listBox", c); }
    std::unique_ptr<Peer> textBox(TextBox &c) override { return make("textBox", c); }
    std::unique_ptr<Peer> label(Label &c) override { return make("label", c); }

private:
    std::unique_ptr<Peer> make(const char *method, Control &control)
    {
        log.made << QString(method) + " " + QString::fromStdString(control.name());
        numbers[&control] = m_next;
        return std::make_unique<NumberPeer>(control, m_next++, log);
    }
    int m_next = 7;
};

class Host : public Window {
public:
    void Load() override {}
    bool KeyDown(Key, Control *) override { return false; }
    using Window::make;
    Control &make(Control::Kind kind, const std::string &name)
    {
        switch (kind) {
        case Control::Kind::CommandButton: return Window::make<CommandButton>(name);
        case Control::Kind::OptionButton: return Window::make<OptionButton>(name);
        case Control::Kind::Frame: return Window::make<Frame>(name);
        case Control::Kind::ListBox: return Window::make<ListBox>(name);
        case Control::Kind::TextBox: return Window::make<TextBox>(name);
        case Control::Kind::Label: break;
        }
        return Window::make<Label>(name);
    }
};

// Whether the peer of a control was shown every property as it stands
// (as Peer::showAll shows them to a peer of the test's own).
bool shownWhole(const QStringList &shown, Control &control)
{
    Log expected;
    NumberPeer(control, 0, expected).showAll();
    return shown == expected.shown;
}

} // namespace

class tst_Peers : public QObject {
    Q_OBJECT

private slots:
    void lineBreaks_data();
    void lineBreaks();
    void eachKindFromItsMethod_data();
    void eachKindFromItsMethod();
    void listBoxMadeWhenFirstShown_data();
    void listBoxMadeWhenFirstShown();
};

void tst_Peers::lineBreaks_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("lineBreak");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\nc") << QByteArray("\n") << QByteArray("a\nb\nc");
    QTest::newRow("lone CR") << QByteArray("a\rb") << QByteArray("\n") << QByteArray("a\rb");
    QTest::newRow("lone LF") << QByteArray("a\nb") << QByteArray("\n") << QByteArray("a\nb");
    QTest::newRow("trailing CR LF") << QByteArray("a\r\n") << QByteArray("\n") << QByteArray("a\n");
    QTest::newRow("CR, then CR LF") << QByteArray("a\r\r\nb") << QByteArray("\n") << QByteArray("a\r\nb");
    QTest::newRow("LF CR") << QByteArray("a\n\rb") << QByteArray("\n") << QByteArray("a\n\rb");
    QTest::newRow("empty") << QByteArray() << QByteArray("\n") << QByteArray();
    QTest::newRow("Cyrillic") << QByteArray("Ход 1\r\nХод 2") << QByteArray("\n") << QByteArray("Ход 1\nХод 2");
    QTest::newRow("CR LF kept") << QByteArray("a\r\nb\r") << QByteArray("\r\n") << QByteArray("a\r\nb\r");
    QTest::newRow("longer break") << QByteArray("a\r\nb") << QByteArray("<br>") << QByteArray("a<br>b");
}

void tst_Peers::lineBreaks()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, lineBreak);
    QFETCH(QByteArray, expected);
    QCOMPARE(QByteArray::fromStdString(withLineBreaks(text.toStdString(), lineBreak.constData())), expected);
}

// Each kind is made by its own method and shown every property at once; its
// native object leads back to it among the window's other controls. The
// peer goes before the control, reading it whole as it goes (a list box's
// real peer with its stand-in).
void tst_Peers::eachKindFromItsMethod_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("method");
    QTest::newRow("command button") << int(Control::Kind::CommandButton) << "commandButton";
    QTest::newRow("option button") << int(Control::Kind::OptionButton) << "optionButton";
    QTest::newRow("frame") << int(Control::Kind::Frame) << "frame";
    QTest::newRow("shown list box") << int(Control::Kind::ListBox) << "listBox";
    QTest::newRow("text box") << int(Control::Kind::TextBox) << "textBox";
    QTest::newRow("label") << int(Control::Kind::Label) << "label";
}

void tst_Peers::eachKindFromItsMethod()
{
    QFETCH(int, kind);
    QFETCH(QString, method);
    NumberMaker maker; // outlives the peers it makes
    Host window;
    Control &before = window.make(Control::Kind::Label, "Before");
    Control &control = window.make(Control::Kind(kind), "Tested");
    Control &after = window.make(Control::Kind::CommandButton, "After");
    attachPeer(before, maker);
    maker.log = {};
    attachPeer(control, maker);
    QCOMPARE(maker.log.made, QStringList({ method + " Tested" }));
    QVERIFY(shownWhole(maker.log.shown, control));
    attachPeer(after, maker);

    QCOMPARE(nativeOf<int>(control), maker.numbers.at(&control));
    QCOMPARE(controlOf(window, maker.numbers.at(&control)), &control);
    QCOMPARE(controlOf(window, maker.numbers.at(&after)), &after);
    QCOMPARE(controlOf(window, 0), nullptr);
    QCOMPARE(controlOf(window, 1000), nullptr);

    control.setCaption("Премести плочката с мишката"); // too long to lie inside the string
    window.destroy(control);
    QCOMPARE(maker.log.gone, QStringList({ "Tested Премести плочката с мишката" }));
}

// A hidden list box asks its maker for nothing, whatever happens to its
// items; shown, it is made once, with the items as they stand then.
void tst_Peers::listBoxMadeWhenFirstShown_data()
{
    QTest::addColumn<QStringList>("whileHidden"); // "+x" adds x, "-1" removes item 1, "clear"
    QTest::addColumn<QString>("items");
    QTest::newRow("no items") << QStringList() << "";
    QTest::newRow("added") << QStringList({ "+b", "+a" }) << "b,a";
    QTest::newRow("added and removed") << QStringList({ "+b", "+a", "+c", "-0" }) << "a,c";
    QTest::newRow("cleared") << QStringList({ "+x", "clear", "+y" }) << "y";
}

void tst_Peers::listBoxMadeWhenFirstShown()
{
    QFETCH(QStringList, whileHidden);
    QFETCH(QString, items);
    NumberMaker maker; // outlives the peers it makes
    Host window;
    ListBox &list = window.make<ListBox>("List1");
    list.setVisible(false);
    attachPeer(list, maker);
    for (const QString &step : whileHidden) {
        if (step == "clear")
            list.Clear();
        else if (step.startsWith('+'))
            list.AddItem(step.mid(1).toStdString());
        else
            list.RemoveItem(step.mid(1).toInt());
        list.setLeft(float(list.ListCount()));
    }
    QVERIFY(maker.log.made.isEmpty());
    QVERIFY(maker.log.shown.isEmpty());
    QCOMPARE(shownPeer(list), nullptr);
    QCOMPARE(nativeOf<int>(list), 0);
    QCOMPARE(controlOf(window, 0), nullptr); // no native object is no list box's

    list.setVisible(true);
    QCOMPARE(maker.log.made, QStringList({ "listBox List1" }));
    QVERIFY(maker.log.shown.contains(entry("List1", Change::Items, items)));
    QVERIFY(shownWhole(maker.log.shown, list));
    QCOMPARE(nativeOf<int>(list), maker.numbers.at(&list));
    QCOMPARE(controlOf(window, maker.numbers.at(&list)), &list);

    maker.log.shown.clear();
    list.AddItem("z");
    list.setVisible(false);
    list.setVisible(true);
    QCOMPARE(maker.log.made.size(), 1);
    const QString after = items.isEmpty() ? "z" : items + ",z";
    QCOMPARE(maker.log.shown, QStringList({ entry("List1", Change::Items, after), entry("List1", Change::Visible),
                                            entry("List1", Change::Visible) }));
}

QTEST_MAIN(tst_Peers)
#include "tst_peers.moc"

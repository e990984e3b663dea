// Key and mouse button events read from input event streams.
#include "platform/evdev_reader.h"

#include <gtest/gtest.h>
#include <linux/input.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace r88 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Lays out one kernel input record with a zero timestamp, so the reader receives exactly the bytes
// of the platform's input_event.
void Append(Bytes& bytes, std::uint16_t type, std::uint16_t code, std::int32_t value) {
    input_event record{};
    record.type = type;
    record.code = code;
    record.value = value;
    const auto* raw = reinterpret_cast<const std::uint8_t*>(&record);
    bytes.insert(bytes.end(), raw, raw + sizeof record);
}

// One key or button change and the report end after it, as the kernel sends them.
Bytes Report(std::uint16_t code, std::int32_t value) {
    Bytes bytes;
    // A scan record comes before each key record, as from a real keyboard. No expected event comes
    // from it, so the reader must pass it over.
    Append(bytes, EV_MSC, MSC_SCAN, 0x70004);
    Append(bytes, EV_KEY, code, value);
    Append(bytes, EV_SYN, SYN_REPORT, 0);
    return bytes;
}

// Builds an expected key event from its scan code and extended flag. Other fields keep their
// defaults.
InputDeviceEvent Key(InputEventKind kind, std::uint8_t scan, bool extended = false) {
    InputDeviceEvent e;
    e.kind = kind;
    e.scan = {scan, extended};
    return e;
}

// xButton is 1 or 2 for the two side buttons and 0 for the others, as the tests below expect.
InputDeviceEvent Button(InputEventKind kind, InputMouseButton button, int xButton) {
    InputDeviceEvent e;
    e.kind = kind;
    e.button = button;
    e.xButton = xButton;
    return e;
}

// source is the device's place in the loop's list; a lone reader uses 0.
InputDeviceEvent Ended(std::size_t source = 0) {
    InputDeviceEvent e;
    e.kind = InputEventKind::kEnded;
    e.source = source;
    return e;
}

// A stream socket pair: the reader owns one end, the test writes to the other.
struct Pipe {
    Pipe() {
        int fds[2];
        // With a non-blocking socket, a read with nothing waiting returns at once instead of
        // hanging the test. If creation fails, both ends stay -1.
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) == 0) {
            readEnd = fds[0];
            writeEnd = fds[1];
        }
    }
    // Only the writing end is closed here; the reading end was handed to the reader.
    ~Pipe() { CloseWriter(); }
    void Write(const Bytes& bytes) const {
        // A short write fails the test.
        ASSERT_EQ(::write(writeEnd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    void CloseWriter() {
        if (writeEnd >= 0) ::close(writeEnd);
        writeEnd = -1;
    }
    int readEnd = -1;
    int writeEnd = -1;
};

// Reads until a pass adds no events or the reader has ended. before starts at the largest size so
// the first pass always runs. Bytes that complete no report add nothing and also end the loop.
std::vector<InputDeviceEvent> ReadAll(EvdevReader& reader) {
    std::vector<InputDeviceEvent> out;
    for (std::size_t before = ~std::size_t{0}; before != out.size() && !reader.Ended();) {
        before = out.size();
        reader.ReadAvailable(out);
    }
    return out;
}

TEST(EvdevReaderTest, KeysGiveScanCodesWithTheExtendedFlag) {
    struct Case {
        std::uint16_t code;
        std::uint8_t scan;
        bool extended;
    };
    // Right Ctrl and keypad Enter carry the extended flag; A does not.
    const Case cases[] = {{KEY_A, 0x1E, false}, {KEY_RIGHTCTRL, 0x1D, true}, {KEY_KPENTER, 0x1C, true}};
    for (const Case& c : cases) {
        Pipe pipe;
        EvdevReader reader(pipe.readEnd);
        Bytes stream = Report(c.code, 1);
        // Value 1 is a press, 2 an auto-repeat and 0 a release, giving down, repeat, repeat and
        // up.
        for (const Bytes& more : {Report(c.code, 2), Report(c.code, 2), Report(c.code, 0)})
            stream.insert(stream.end(), more.begin(), more.end());
        pipe.Write(stream);
        const std::vector<InputDeviceEvent> want = {Key(InputEventKind::kKeyDown, c.scan, c.extended),
                                                    Key(InputEventKind::kKeyRepeat, c.scan, c.extended),
                                                    Key(InputEventKind::kKeyRepeat, c.scan, c.extended),
                                                    Key(InputEventKind::kKeyUp, c.scan, c.extended)};
        EXPECT_EQ(ReadAll(reader), want) << "key " << c.code;
        // A stream that ends on a complete report does not end the reader.
        EXPECT_FALSE(reader.Ended());
    }
}

TEST(EvdevReaderTest, MouseButtonsIncludingBackAndForward) {
    Pipe pipe;
    EvdevReader reader(pipe.readEnd);
    Bytes stream;
    // BTN_SIDE gives X1 (xButton 1) and BTN_EXTRA gives X2 (xButton 2).
    for (std::uint16_t code : {BTN_LEFT, BTN_SIDE, BTN_EXTRA, BTN_RIGHT, BTN_MIDDLE}) {
        const Bytes down = Report(code, 1), up = Report(code, 0);
        stream.insert(stream.end(), down.begin(), down.end());
        stream.insert(stream.end(), up.begin(), up.end());
    }
    // Motion and wheel, and buttons we have no use for, give nothing.
    Append(stream, EV_REL, REL_X, 5);
    // The wheel and BTN_TASK records must give no events.
    Append(stream, EV_REL, REL_WHEEL, -1);
    Append(stream, EV_KEY, BTN_TASK, 1);
    Append(stream, EV_SYN, SYN_REPORT, 0);
    pipe.Write(stream);
    std::vector<InputDeviceEvent> want;
    for (auto [button, x] : {std::pair{InputMouseButton::kLeft, 0},
                             {InputMouseButton::kX1, 1},
                             {InputMouseButton::kX2, 2},
                             {InputMouseButton::kRight, 0},
                             {InputMouseButton::kMiddle, 0}}) {
        want.push_back(Button(InputEventKind::kButtonDown, button, x));
        want.push_back(Button(InputEventKind::kButtonUp, button, x));
    }
    EXPECT_EQ(ReadAll(reader), want);
}

TEST(EvdevReaderTest, ARecordSplitBetweenReadsIsCompletedByTheNext) {
    Pipe pipe;
    EvdevReader reader(pipe.readEnd);
    const Bytes stream = Report(KEY_A, 1);
    // The cut leaves the key record unfinished, and nothing comes out until the rest arrives.
    const std::size_t cut = sizeof(input_event) + 5;  // inside the key record
    pipe.Write(Bytes(stream.begin(), stream.begin() + cut));
    EXPECT_TRUE(ReadAll(reader).empty());
    pipe.Write(Bytes(stream.begin() + cut, stream.end()));
    EXPECT_EQ(ReadAll(reader), std::vector{Key(InputEventKind::kKeyDown, 0x1E)});

    // Byte by byte through Feed gives the same.
    std::vector<InputDeviceEvent> out;
    // Feed takes bytes without the descriptor, and the record is put together across the one-byte
    // calls.
    for (std::uint8_t byte : Report(KEY_A, 0)) reader.Feed(std::span(&byte, 1), out);
    EXPECT_EQ(out, std::vector{Key(InputEventKind::kKeyUp, 0x1E)});
}

TEST(EvdevReaderTest, DroppedEventsAreDiscardedUntilTheNextReportEnd) {
    Pipe pipe;
    EvdevReader reader(pipe.readEnd);
    Bytes stream = Report(KEY_A, 1);
    // SYN_DROPPED cuts this report short. Everything up to the next report end, including the C
    // press and the B release, is thrown away. The later A release is read normally, and B is
    // never reported.
    Append(stream, EV_KEY, KEY_B, 1);  // the report the kernel could not finish
    Append(stream, EV_SYN, SYN_DROPPED, 0);
    Append(stream, EV_KEY, KEY_C, 1);
    Append(stream, EV_KEY, KEY_B, 0);
    Append(stream, EV_SYN, SYN_REPORT, 0);
    const Bytes after = Report(KEY_A, 0);
    stream.insert(stream.end(), after.begin(), after.end());
    pipe.Write(stream);
    EXPECT_EQ(ReadAll(reader),
              (std::vector{Key(InputEventKind::kKeyDown, 0x1E), Key(InputEventKind::kKeyUp, 0x1E)}));
}

TEST(EvdevReaderTest, AfterLostEventsTheDeviceKeyStateTellsWhatChanged) {
    Pipe pipe;
    // While events were lost, A and the left button were released and Right Ctrl pressed.
    EvdevReader reader(pipe.readEnd, 0, [](int, std::vector<std::uint16_t>& down) {
        down = {KEY_LEFTSHIFT, KEY_RIGHTCTRL};
        return true;
    });
    // The callback fills in the keys the device holds down now. After the drop, the reader
    // compares this with what it believed: A and the left button come up, Right Ctrl goes down,
    // and Left Shift, still held, gives nothing. The A release sent before the report end is
    // thrown away, so A comes up only once.
    Bytes stream;
    for (std::uint16_t code : {KEY_A, KEY_LEFTSHIFT, BTN_LEFT}) {
        const Bytes down = Report(code, 1);
        stream.insert(stream.end(), down.begin(), down.end());
    }
    Append(stream, EV_SYN, SYN_DROPPED, 0);
    Append(stream, EV_KEY, KEY_A, 0);
    Append(stream, EV_SYN, SYN_REPORT, 0);
    pipe.Write(stream);
    const std::vector<InputDeviceEvent> want = {
        Key(InputEventKind::kKeyDown, 0x1E),
        Key(InputEventKind::kKeyDown, 0x2A),
        Button(InputEventKind::kButtonDown, InputMouseButton::kLeft, 0),
        Key(InputEventKind::kKeyUp, 0x1E),
        Button(InputEventKind::kButtonUp, InputMouseButton::kLeft, 0),
        Key(InputEventKind::kKeyDown, 0x1D, true),
    };
    EXPECT_EQ(ReadAll(reader), want);
}

TEST(EvdevReaderTest, ThePeerClosingEndsTheReaderOnceAndDropsTheCutReport) {
    // On peer close, the complete A press is delivered, while the unfinished release and the three
    // stray bytes are dropped. One Ended follows, and later reads give nothing.
    Pipe pipe;
    EvdevReader reader(pipe.readEnd);
    Bytes stream = Report(KEY_A, 1);
    Append(stream, EV_KEY, KEY_A, 0);  // no report end
    stream.resize(stream.size() + 3);  // and the start of another record
    pipe.Write(stream);
    pipe.CloseWriter();
    EXPECT_EQ(ReadAll(reader), (std::vector{Key(InputEventKind::kKeyDown, 0x1E), Ended()}));
    EXPECT_TRUE(reader.Ended());
    std::vector<InputDeviceEvent> out;
    reader.ReadAvailable(out);
    EXPECT_TRUE(out.empty());
}

// Collects the loop's events on the test thread.
struct Collected {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<InputDeviceEvent> events;

    // Runs on the loop's thread. The notify happens under the lock so a waiter cannot miss it.
    void Add(const InputDeviceEvent& e) {
        std::lock_guard lock(mutex);
        events.push_back(e);
        changed.notify_all();
    }
    bool WaitFor(std::size_t count) {
        std::unique_lock lock(mutex);
        // A five-second limit makes a broken loop fail the test rather than hang it.
        return changed.wait_for(lock, std::chrono::seconds(5), [&] { return events.size() >= count; });
    }
};

TEST(EvdevLoopTest, ReadsSeveralDevicesAndStopsPromptly) {
    Pipe keyboard, mouse;
    Collected got;
    // The loop reads both devices on its own thread once started and calls the callback for each
    // event. source is the device's place in this list.
    EvdevLoop loop({keyboard.readEnd, mouse.readEnd}, [&](const InputDeviceEvent& e) { got.Add(e); });
    ASSERT_TRUE(loop.Start());
    keyboard.Write(Report(KEY_RIGHTCTRL, 1));
    ASSERT_TRUE(got.WaitFor(1));
    mouse.Write(Report(BTN_SIDE, 1));
    ASSERT_TRUE(got.WaitFor(2));
    mouse.CloseWriter();  // the mouse goes away; the keyboard stays
    // The mouse's end arrives as Ended(1) while the keyboard stays open.
    ASSERT_TRUE(got.WaitFor(3));

    InputDeviceEvent side = Button(InputEventKind::kButtonDown, InputMouseButton::kX1, 1);
    side.source = 1;
    EXPECT_EQ(got.events, (std::vector{Key(InputEventKind::kKeyDown, 0x1D, true), side, Ended(1)}));

    // Waiting in poll() with a device still open, the loop stops at once.
    const auto start = std::chrono::steady_clock::now();
    // Stop returns quickly even while the loop is waiting in poll() with the keyboard open.
    loop.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    keyboard.Write(Report(KEY_A, 1));
    // After Stop, a new key press produces no event.
    EXPECT_EQ(got.events.size(), 3u);
}

TEST(EvdevLoopTest, EndsByItselfWhenEveryDeviceHasGone) {
    Pipe only;
    Collected got;
    EvdevLoop loop({only.readEnd}, [&](const InputDeviceEvent& e) { got.Add(e); });
    ASSERT_TRUE(loop.Start());
    // When the last device goes away, the loop reports Ended(0) and its thread returns on its own.
    only.CloseWriter();
    ASSERT_TRUE(got.WaitFor(1));
    EXPECT_EQ(got.events, std::vector{Ended()});
    loop.Stop();  // joins a thread that has already returned
}

TEST(EvdevDeviceListTest, FilesThatAreNotInputDevicesAreNotListed) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "evdev_list_test";
    fs::remove_all(dir);
    // A folder named event1, a text file named event0 and an empty file named mouse0 are all left
    // out of the list. A missing folder gives an empty list, and opening a missing path gives -1.
    fs::create_directories(dir / "event1");
    std::ofstream(dir / "event0") << "not a device";
    std::ofstream(dir / "mouse0") << "";
    EXPECT_TRUE(ListReadableInputDevices(dir.string()).empty());
    EXPECT_TRUE(ListReadableInputDevices((dir / "missing").string()).empty());
    EXPECT_EQ(OpenInputDevice((dir / "missing").string()), -1);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace r88

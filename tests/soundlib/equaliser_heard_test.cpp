// The equaliser heard: the sound library's PipeWire stage in a private
// PipeWire and WirePlumber (private_pipewire.sh starts them). Tones at each
// band frequency go through the default sink, the headset's sink is recorded
// from its monitor, and each band's gain is checked against the combined
// response of the ten peaking filters (RBJ cookbook) with the pre-gain. The
// same binary, started with --driver, is a program holding the stage that
// the tests end or kill.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <sstream>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "soundlib/sound_library_api.h"

namespace r88 {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Gains = std::array<double, 10>;

// Band centres in Hz: the tone frequencies, the order of the tones in the recording, and the
// centres of the expected filters all follow this one list, so a band's index means the same thing
// in each.
constexpr std::array<double, 10> kBands{31, 62, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
// What the library's stage uses; the expected curve is worked out here on its own.
constexpr double kQ = 1.41;
// Used for the tone files, the recorder's rate, the sample offsets in the measurement and the
// filters' digital frequencies; pw-record is asked for the same 48000 literally.
constexpr double kRate = 48000;
constexpr double kToneAmplitude = 0.1;  // -20 dBFS
// Each tone lasts 0.35 s (16800 samples) and is followed by 0.1 s of silence (4800 samples), so
// the bands start every 21600 samples.
constexpr double kToneSeconds = 0.35;
constexpr double kGapSeconds = 0.1;
// Node name of the test sink that the private session provides and that the headset's USB ids
// below stand for.
constexpr char kHeadsetSink[] = "test_headset_sink";
constexpr char kHeadsetUsbId[] = "0d8c:01da";

// Entry points of the sound library resolved at run time; any of them stays null when its symbol
// or the library itself could not be found.
struct Library {
    ConfLibSetUpFn setUp = nullptr;
    ConfLibInitFn init = nullptr;
    ConfLibUnInitFn uninit = nullptr;
    CreateDeviceListFn createList = nullptr;
    GetDeviceByIdFn byId = nullptr;
    PropertyControlFn property = nullptr;
    RegisterCallbackFunctionFn registerCallback = nullptr;
};

const Library& Lib() {
    // A function-local static, so the library is opened and resolved once, on first use, also by
    // the driver process; when dlopen fails every pointer stays null.
    static const Library lib = [] {
        Library l;
        void* handle = dlopen(R88_SOUND_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) return l;
        l.setUp = reinterpret_cast<ConfLibSetUpFn>(dlsym(handle, kSoundSetUpEntryPoint));
        l.init = reinterpret_cast<ConfLibInitFn>(dlsym(handle, "ConfLibInit"));
        l.uninit = reinterpret_cast<ConfLibUnInitFn>(dlsym(handle, "ConfLibUnInit"));
        l.createList = reinterpret_cast<CreateDeviceListFn>(dlsym(handle, "CreateDeviceList"));
        l.byId = reinterpret_cast<GetDeviceByIdFn>(dlsym(handle, "GetDeviceById"));
        l.property = reinterpret_cast<PropertyControlFn>(dlsym(handle, "PropertyControl"));
        l.registerCallback =
            reinterpret_cast<RegisterCallbackFunctionFn>(dlsym(handle, "RegisterCallbackFunction"));
        return l;
    }();
    return lib;
}

// The library on the emulated headset standing for the test sink's USB ids.
bool StartLibrary(SoundDeviceRecord& playback) {
    const Library& l = Lib();
    // An unresolved property entry ends the start here; when dlopen failed every pointer is null,
    // so this also covers a library that did not load.
    if (l.property == nullptr) return false;
    l.setUp(kSoundSetUpBackend, kSoundBackendEmulated);
    l.setUp(kSoundSetUpUsbIds, kHeadsetUsbId);
    l.setUp(kSoundSetUpEqStage, kSoundEqStagePipeWire);
    // Each step runs only if the one before returned kSoundOk, through && short-circuiting; the
    // record of playback device 0 is what all later property calls in this file use.
    return l.init() == kSoundOk && l.createList() == kSoundOk && l.byId(kSoundFlowPlayback, 0, &playback) == kSoundOk;
}

// Writes one 32-bit value: its bytes go at the start of a zeroed buffer of the API's value size,
// and a pointer to that buffer is passed by address; the final 1 is the argument that Heard passes
// as 0 when it reads.
int SetInt(const SoundDeviceRecord& record, const std::u16string& name, std::int32_t value) {
    std::array<std::byte, kSoundValueBufferBytes> buffer{};
    std::memcpy(buffer.data(), &value, sizeof value);
    void* p = buffer.data();
    return Lib().property(record, name.c_str(), &p, nullptr, 1);
}

// Writes the ten sliders in band order, then the enable switch; gains are truncated to int32,
// which is exact for the whole-number presets used here.
int SetCurve(const SoundDeviceRecord& record, bool on, const Gains& gains) {
    for (std::size_t band = 0; band < gains.size(); ++band) {
        std::u16string name(kPropEqSliderPrefix);
        // Appends the 1-based band number as UTF-16 by widening each ASCII digit, e.g. band 9
        // gives the prefix followed by "10".
        for (const char c : std::to_string(band + 1)) name += static_cast<char16_t>(c);
        // The first refused slider ends the call with its code, so the enable switch is written
        // only after all ten sliders are accepted.
        if (const int rc = SetInt(record, name, static_cast<std::int32_t>(gains[band])); rc != kSoundOk) return rc;
    }
    return SetInt(record, kPropEnableEqGfx, on ? 1 : 0);
}

// The library's word that the equaliser is heard.
bool Heard(const SoundDeviceRecord& record) {
    // Zero-initialised, so the text is terminated whenever the library writes fewer characters
    // than the buffer holds.
    std::array<char16_t, kSoundValueBufferBytes / 2> text{};
    void* p = text.data();
    // True only when the read succeeds and the text is exactly "1"; a failed read or any other
    // text counts as not heard.
    return Lib().property(record, kPropEqualiserHeard, &p, nullptr, 0) == kSoundOk &&
           std::u16string(text.data()) == u"1";
}

template <class Check>
bool WaitFor(const Check& check, std::chrono::milliseconds limit = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (check()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return check();
}

// Runs a shell command and returns its whole standard output, read in 512-byte pieces; the exit
// status is ignored, and a failing popen gives an empty string.
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[512];
        while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) out += chunk;
        pclose(pipe);
    }
    return out;
}

// The "name" in a metadata key's value ("" without one).
std::string DefaultName(const std::string& key) {
    // Reads a key from the "default" metadata of object 0; stderr is discarded, so a missing key
    // or server simply gives no "name" to find.
    const std::string all = Output("pw-metadata -n default 0 " + key + " 2>/dev/null");
    const auto at = all.find("\"name\"");
    if (at == std::string::npos) return {};
    // The value starts at the first quote after the colon that follows "name"; e.g.
    // {"name":"test_headset_sink"} gives test_headset_sink.
    const auto open = all.find('"', all.find(':', at) + 1);
    const auto close = all.find('"', open + 1);
    if (open == std::string::npos || close == std::string::npos) return {};
    return all.substr(open + 1, close - open - 1);
}

bool SetConfiguredDefault(const std::string& sink) {
    // As a mixer sets it: the session manager reads only a JSON value.
    const std::string value = "'{ \"name\": \"" + sink + "\" }' Spa:String:JSON";
    // Only the configured key is written; the tests read default.audio.sink to see what the
    // session manager made of it. True only when pw-metadata exits with status 0.
    return std::system(("pw-metadata -n default 0 default.configured.audio.sink " + value + " >/dev/null").c_str()) == 0;
}

// A prefix match, so the stage's node counts whatever suffix follows its name.
bool IsStage(const std::string& name) {
    return name.starts_with("vantiro_r88_headset_eq");
}

// ---- sound files ----

void WriteWav(const fs::path& path, const std::vector<float>& mono) {
    // The header is that of a 32-bit float stereo WAV; each mono sample is written twice, so both
    // channels carry the same signal.
    std::ofstream out(path, std::ios::binary);
    const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // Data size in bytes for two channels of four-byte floats: 48000 mono samples give 384000
    // bytes and a RIFF size of 384036, the 36 being the header bytes after the RIFF size field.
    const std::uint32_t bytes = static_cast<std::uint32_t>(mono.size() * 2 * sizeof(float));
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(3);  // float
    u16(2);
    u32(static_cast<std::uint32_t>(kRate));
    // Byte rate and block align follow from two channels of 4 bytes: 48000 × 8 bytes per second
    // and 8 bytes per frame.
    u32(static_cast<std::uint32_t>(kRate) * 8);
    u16(8);
    u16(32);
    out.write("data", 4);
    u32(bytes);
    for (const float s : mono) {
        out.write(reinterpret_cast<const char*>(&s), sizeof s);
        out.write(reinterpret_cast<const char*>(&s), sizeof s);
    }
}

// The ten tones one after the other, a short silence after each.
std::vector<float> ToneSequence() {
    std::vector<float> samples;
    // Each tone restarts at phase zero; the ten tones and gaps make 216000 samples, 4.5 s in all.
    const auto tone = static_cast<std::size_t>(kToneSeconds * kRate);
    const auto gap = static_cast<std::size_t>(kGapSeconds * kRate);
    for (const double hz : kBands) {
        for (std::size_t i = 0; i < tone; ++i)
            samples.push_back(static_cast<float>(kToneAmplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / kRate)));
        samples.insert(samples.end(), gap, 0.0f);
    }
    return samples;
}

// The left channel of a float stereo WAV from its data chunk to the end of
// the file (a recorder stopped by a signal may leave the sizes unset).
std::vector<float> ReadLeft(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file, whatever its header says, and takes the first "data" as the chunk tag;
    // the samples start 8 bytes later, after the tag and its size field.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto data = bytes.find("data");
    std::vector<float> left;
    if (data == std::string::npos) return left;
    // Frames are 8 bytes (two floats); only the first float of each frame is kept, and a trailing
    // partial frame is dropped.
    for (std::size_t at = data + 8; at + 8 <= bytes.size(); at += 8) {
        float s = 0;
        std::memcpy(&s, bytes.data() + at, sizeof s);
        left.push_back(s);
    }
    return left;
}

pid_t Spawn(const std::vector<std::string>& args) {
    // The child sends stdout and stderr to /dev/null and runs the program found on PATH; if exec
    // fails it exits with 127, which WaitExit then returns.
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

int WaitExit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    // The exit code for a normal exit; -1 when the process ended by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Plays the tones through the default sink while recording the headset's
// sink; each band's gain in dB from the middle of its tone.
std::optional<Gains> MeasureBands(const fs::path& folder) {
    const fs::path tones = folder / "tones.wav";
    const fs::path recorded = folder / "recorded.wav";
    // The tone file is rewritten and any old recording removed on each call, so a failed recording
    // cannot be mistaken for an earlier one.
    WriteWav(tones, ToneSequence());
    fs::remove(recorded);
    // stream.capture.sink makes pw-record capture the headset sink's monitor, i.e. what reaches
    // the sink after the stage, as 48 kHz stereo f32, the layout ReadLeft expects.
    const pid_t recorder = Spawn({"pw-record", "--target", kHeadsetSink, "-P", "{ stream.capture.sink = true }",
                                  "--rate", "48000", "--channels", "2", "--format", "f32", recorded.string()});
    // Gives the recorder time to connect before playback starts, so the first tone is not lost;
    // the 300 ms after playback lets its tail reach the recording.
    std::this_thread::sleep_for(400ms);
    const int played = WaitExit(Spawn({"pw-play", tones.string()}));
    std::this_thread::sleep_for(300ms);
    // SIGINT ends pw-record; ReadLeft does not rely on the header sizes, in case they were left
    // unset. The recorder is reaped before the play result is checked, so it is never left
    // running.
    kill(recorder, SIGINT);
    WaitExit(recorder);
    if (played != 0) return std::nullopt;
    const std::vector<float> left = ReadLeft(recorded);
    std::size_t onset = 0;
    while (onset < left.size() && std::fabs(left[onset]) < 1e-5f) ++onset;
    Gains gains{};
    // 0.45 s per tone plus gap, i.e. 21600 samples between the starts of two bands.
    const auto step = static_cast<std::size_t>((kToneSeconds + kGapSeconds) * kRate);
    for (std::size_t band = 0; band < kBands.size(); ++band) {
        // The middle, clear of the filters' settling and of the tone's end.
        const std::size_t from = onset + band * step + static_cast<std::size_t>(0.12 * kRate);
        const std::size_t count = static_cast<std::size_t>(0.2 * kRate);
        // A recording too short to hold every band's window gives no result at all rather than a
        // partial one.
        if (from + count > left.size()) return std::nullopt;
        double sum = 0;
        for (std::size_t i = from; i < from + count; ++i) sum += static_cast<double>(left[i]) * left[i];
        const double rms = std::sqrt(sum / static_cast<double>(count));
        // Relative to the RMS of the unfiltered tone, 0.1/√2 ≈ 0.0707, so an untouched band reads
        // 0 dB; an RMS of 0.1414 would read +6.02 dB.
        gains[band] = 20 * std::log10(rms / (kToneAmplitude / std::numbers::sqrt2));
    }
    return gains;
}

// ---- the expected response ----

double PeakingDb(double centre, double gainDb, double hz) {
    // The peaking filter's biquad coefficients from the gain, centre and kQ; A is 10^(dB/40), so
    // A² is the filter's gain at its centre.
    const double a = std::pow(10, gainDb / 40);
    const double w0 = 2 * std::numbers::pi * centre / kRate;
    const double alpha = std::sin(w0) / (2 * kQ);
    const double b[3] = {1 + alpha * a, -2 * std::cos(w0), 1 - alpha * a};
    // d[0] is the coefficient the filter is normalised by; dividing numerator and denominator by
    // the same value leaves the magnitude ratio unchanged, so it is not applied here.
    const double d[3] = {1 + alpha / a, -2 * std::cos(w0), 1 - alpha / a};
    const double w = 2 * std::numbers::pi * hz / kRate;
    // Magnitude of c0 + c1·e^-jw + c2·e^-2jw, the polynomial evaluated on the unit circle at the
    // test frequency.
    const auto magnitude = [w](const double c[3]) {
        const double re = c[0] + c[1] * std::cos(w) + c[2] * std::cos(2 * w);
        const double im = -c[1] * std::sin(w) - c[2] * std::sin(2 * w);
        return std::hypot(re, im);
    };
    // A gain of 0 gives A = 1 and equal numerator and denominator, hence 0 dB everywhere; at hz
    // equal to the centre the result is the gain itself, e.g. PeakingDb(1000, 6, 1000) is 6 dB.
    return 20 * std::log10(magnitude(b) / magnitude(d));
}

// The ten filters run in series, so their responses multiply and their dB values add.
double CurveDb(const Gains& gains, double hz) {
    double db = 0;
    for (std::size_t i = 0; i < gains.size(); ++i) db += PeakingDb(kBands[i], gains[i], hz);
    return db;
}

// The curve with its pre-gain: minus its highest boost.
Gains Expected(const Gains& gains) {
    double highest = 0;
    // Sweeps 20 Hz to 20 kHz in steps of 0.2% (about 3460 points); highest starts at 0, so a curve
    // that only cuts gets no pre-gain.
    for (double hz = 20; hz < 20000; hz *= 1.002) highest = std::max(highest, CurveDb(gains, hz));
    Gains out{};
    // Each band's expected level is the curve at its centre minus the highest boost; e.g. only
    // 1000 Hz at +6 peaks at 6 dB there, so 1000 Hz expects about 0 dB and every other band less.
    for (std::size_t i = 0; i < kBands.size(); ++i) out[i] = CurveDb(gains, kBands[i]) - highest;
    return out;
}

// ---- the tests ----

class EqualiserHeard : public ::testing::Test {
protected:
    void SetUp() override {
        // R88_PIPEWIRE_SKIP set means no private session to test against; under CI that is a
        // failure, elsewhere the test is skipped.
        if (const char* reason = std::getenv("R88_PIPEWIRE_SKIP")) {
            if (std::getenv("CI") != nullptr) FAIL() << "skipped under CI: " << reason;
            GTEST_SKIP() << reason;
        }
        // A folder per process id, so concurrent runs do not share tone or recording files.
        folder_ = fs::temp_directory_path() / ("r88-eq-heard-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        // The user's choice; the session manager takes it as the default
        // while the sink is one it manages (one the tests make again is not).
        ASSERT_TRUE(SetConfiguredDefault(kHeadsetSink));
    }
    void TearDown() override {
        // Ends the library after each test, whatever the test left running; skipped when the
        // library could not be resolved.
        if (Lib().uninit != nullptr) Lib().uninit();
        fs::remove_all(folder_);
    }

    fs::path folder_;
};

// A named set of ten band gains in dB, in kBands order.
struct PresetCase {
    const char* name;
    Gains gains;
};

TEST_F(EqualiserHeard, EachPresetShapesTheHeadsetsSoundAsItsFiltersDoAndOffIsFlat) {
    SoundDeviceRecord playback{};
    ASSERT_TRUE(StartLibrary(playback));
    const PresetCase presets[] = {
        {"flat", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"bass-heavy", {14, 10, 4, 0, -4, -3, -1, 1, 2, 3}},
        {"boost above 12 dB", {2, 1, -2, -4, -8, 4, 12, 16, 18, 15}},
    };
    // Before the first preset the headset itself must be the default, so a later stage default is
    // known to be the stage's doing.
    ASSERT_TRUE(WaitFor([] { return DefaultName("default.audio.sink") == kHeadsetSink; }));
    for (const PresetCase& preset : presets) {
        SCOPED_TRACE(preset.name);
        // Presets after the first change the running filters in place.
        ASSERT_EQ(SetCurve(playback, true, preset.gains), kSoundOk);
        // The stage has to be heard and made the default before measuring; the 200 ms sleep after
        // that lets the routing settle before the tones start.
        ASSERT_TRUE(WaitFor([&] { return Heard(playback); })) << "the stage did not start";
        ASSERT_TRUE(WaitFor([] { return IsStage(DefaultName("default.audio.sink")); }));
        std::this_thread::sleep_for(200ms);
        const auto measured = MeasureBands(folder_);
        ASSERT_TRUE(measured);
        const Gains expected = Expected(preset.gains);
        for (std::size_t band = 0; band < kBands.size(); ++band) {
            std::printf("[ %-17s ] %5.0f Hz  expected %+6.2f dB  measured %+6.2f dB\n", preset.name, kBands[band],
                        expected[band], (*measured)[band]);
            // Each band must lie within 1 dB of the filter cascade less its pre-gain.
            EXPECT_NEAR((*measured)[band], expected[band], 1.0) << kBands[band] << " Hz";
        }
        // The user's stored default is never the stage.
        EXPECT_EQ(DefaultName("default.configured.audio.sink"), kHeadsetSink);
    }

    // Turning the equaliser off must take the stage away and give the default back to the headset,
    // after which every band has to be within 0.5 dB of the untouched tone.
    ASSERT_EQ(SetInt(playback, kPropEnableEqGfx, 0), kSoundOk);
    ASSERT_TRUE(WaitFor([&] { return !Heard(playback); }));
    ASSERT_TRUE(WaitFor([] { return DefaultName("default.audio.sink") == kHeadsetSink; }));
    std::this_thread::sleep_for(200ms);
    const auto flat = MeasureBands(folder_);
    ASSERT_TRUE(flat);
    for (std::size_t band = 0; band < kBands.size(); ++band) {
        std::printf("[ off               ] %5.0f Hz  expected  +0.00 dB  measured %+6.2f dB\n", kBands[band], (*flat)[band]);
        EXPECT_NEAR((*flat)[band], 0.0, 0.5) << kBands[band] << " Hz";
    }
}

TEST_F(EqualiserHeard, BandsOutOfRangeAreRefusedAndTheStageKeepsTheLastGoodCurve) {
    SoundDeviceRecord playback{};
    ASSERT_TRUE(StartLibrary(playback));
    // A known good curve first, so the refused writes below have a running stage to leave alone.
    ASSERT_EQ(SetCurve(playback, true, {6, 0, 0, 0, 0, 0, 0, 0, 0, 0}), kSoundOk);
    ASSERT_TRUE(WaitFor([&] { return Heard(playback); }));
    // ±25, one million and the lowest int32 are all refused with kSoundBadValue.
    for (const std::int32_t wild : {25, -25, 1000000, INT32_MIN})
        EXPECT_EQ(SetInt(playback, u"EQ_Slider1", wild), kSoundBadValue) << wild;
    EXPECT_TRUE(Heard(playback));
}

// The driver's CPU (utime + stime) in clock ticks.
long CpuTicks(pid_t pid) {
    // Fields come after the last ')', because the command name in parentheses may itself contain
    // spaces or parentheses.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) return -1;
    // close + 2 skips ") ", so the stream starts at field 3 (state); utime and stime are fields 14
    // and 15. An unreadable file gives an empty line and -1.
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

struct Driver {
    pid_t pid = -1;
    // Read end of the pipe the driver writes its one answer byte to.
    int ready = -1;  // reads "1" once the stage is heard
};

Driver StartDriver() {
    int fds[2];
    // On pipe failure the Driver keeps pid -1, which the test's ASSERT_GT catches.
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        // Never outlives the test, whatever becomes of it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        // Runs this same binary in driver mode; the write end's number is passed on the command
        // line and stays open across exec because pipe() was called without close-on-exec.
        execl("/proc/self/exe", "equaliser_heard_tests", "--driver", fd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent closes its write end, so if the driver dies before writing, read sees end of file
    // and returns instead of blocking.
    close(fds[1]);
    return {pid, fds[0]};
}

bool DriverReady(const Driver& d) {
    char c = 0;
    // Blocks until the driver answers; '0' or end of file counts as not ready.
    return read(d.ready, &c, 1) == 1 && c == '1';
}

struct EndCase {
    const char* how;
    int signal;
};

TEST_F(EqualiserHeard, TheUsersConfiguredDefaultIsTheSameAfterTheProgramEndsOrIsKilled) {
    // SIGTERM lets the driver run its uninit; SIGKILL ends it with the stage still held, leaving
    // only the session manager to restore the default.
    const EndCase ends[] = {{"ends", SIGTERM}, {"is killed", SIGKILL}};
    for (const EndCase& end : ends) {
        SCOPED_TRACE(end.how);
        ASSERT_TRUE(WaitFor([] { return DefaultName("default.audio.sink") == kHeadsetSink; }));
        Driver driver = StartDriver();
        ASSERT_GT(driver.pid, 0);
        ASSERT_TRUE(DriverReady(driver));
        ASSERT_TRUE(WaitFor([] { return IsStage(DefaultName("default.audio.sink")); }));
        if (end.signal == SIGKILL) {
            // The stage's cost: the driver does nothing else while sound plays.
            const fs::path tone = folder_ / "cpu.wav";
            // Three seconds of 440 Hz played while the driver's CPU ticks are sampled before and
            // after.
            std::vector<float> samples(static_cast<std::size_t>(3 * kRate));
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<float>(kToneAmplitude * std::sin(2 * std::numbers::pi * 440 * static_cast<double>(i) / kRate));
            WriteWav(tone, samples);
            const long before = CpuTicks(driver.pid);
            const auto started = std::chrono::steady_clock::now();
            EXPECT_EQ(WaitExit(Spawn({"pw-play", tone.string()})), 0);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            // Ticks over the clock-tick rate give CPU seconds, divided by wall seconds; e.g. 30
            // ticks at 100 per second over 3 s is 10% of one core. The figure is only printed, not
            // checked.
            const double percent = 100.0 * static_cast<double>(CpuTicks(driver.pid) - before) /
                                   static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
            std::printf("[ cpu ] the equaliser stage at 48 kHz stereo: %.1f %% of one core\n", percent);
        }
        kill(driver.pid, end.signal);
        // Reaped before the checks, and the read end is closed so each round starts with fresh
        // descriptors.
        WaitExit(driver.pid);
        close(driver.ready);
        EXPECT_TRUE(WaitFor([] { return DefaultName("default.audio.sink") == kHeadsetSink; }));
        EXPECT_EQ(DefaultName("default.configured.audio.sink"), kHeadsetSink);
        // What the session manager stores for the next session names no stage.
        if (const char* root = std::getenv("R88_PIPEWIRE_ROOT")) {
            const auto stored = [&] {
                std::ifstream file(fs::path(root) / "state/wireplumber/default-nodes");
                return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            };
            EXPECT_TRUE(WaitFor([&] {
                // Waits for the configured headset line to be written, since the session manager
                // may store it after the default changes.
                return stored().find("default.configured.audio.sink=test_headset_sink\n") != std::string::npos;
            })) << stored();
            EXPECT_EQ(stored().find("vantiro_r88_headset_eq"), std::string::npos) << stored();
        }
    }
}

TEST_F(EqualiserHeard, TheStageStaysOutWhileTheUsersDefaultIsAnotherSink) {
    // Speakers as the user's configured sink before the library starts, so the stage is never
    // placed in front of the headset at all.
    ASSERT_TRUE(SetConfiguredDefault("test_speakers"));
    ASSERT_TRUE(WaitFor([] { return DefaultName("default.audio.sink") == "test_speakers"; }));
    SoundDeviceRecord playback{};
    ASSERT_TRUE(StartLibrary(playback));
    ASSERT_EQ(SetCurve(playback, true, {0, 0, 0, 6, 0, 0, 0, 0, 0, 0}), kSoundOk);
    // The speakers' sound is not taken to the headset.
    std::this_thread::sleep_for(700ms);
    EXPECT_FALSE(Heard(playback));
    EXPECT_EQ(DefaultName("default.audio.sink"), "test_speakers");

    // The user makes the headset the default: the stage goes in front of it,
    // and stays when the user picks the stage itself.
    ASSERT_TRUE(SetConfiguredDefault(kHeadsetSink));
    EXPECT_TRUE(WaitFor([&] { return Heard(playback); }));
    EXPECT_TRUE(WaitFor([] { return IsStage(DefaultName("default.audio.sink")); }));
    // Choosing the stage's own name as the configured sink must not take it away; 300 ms is given
    // for any removal to happen.
    ASSERT_TRUE(SetConfiguredDefault("vantiro_r88_headset_eq"));
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(Heard(playback));
    // And back to the speakers: out again.
    ASSERT_TRUE(SetConfiguredDefault("test_speakers"));
    EXPECT_TRUE(WaitFor([&] { return !Heard(playback); }));
    EXPECT_TRUE(WaitFor([] { return DefaultName("default.audio.sink") == "test_speakers"; }));
}

// Atomic, so increments made by the callback and reads made by the test's polling do not race,
// whichever thread the library calls from.
std::atomic<int> gEqualiserEvents{0};

void CountEvent(void* context, std::int32_t event) {
    // Counts only events carrying this counter as context and the equaliser event kind; all other
    // events are ignored.
    if (context == &gEqualiserEvents && event == kSoundEventEqualiser) ++gEqualiserEvents;
}

TEST_F(EqualiserHeard, TheHeadsetsSinkGoingAwayRemovesTheStageAndTheNoteComesBack) {
    SoundDeviceRecord playback{};
    ASSERT_TRUE(StartLibrary(playback));
    // The page hears of every change, and of none once it has said goodbye.
    gEqualiserEvents = 0;
    ASSERT_EQ(Lib().registerCallback(CountEvent, &gEqualiserEvents), kSoundOk);
    ASSERT_EQ(SetCurve(playback, true, {0, 6, 0, 0, 0, 0, 0, 0, 0, 0}), kSoundOk);
    ASSERT_TRUE(WaitFor([&] { return Heard(playback); }));
    // Turning the equaliser on and being heard yields exactly one equaliser event.
    EXPECT_TRUE(WaitFor([] { return gEqualiserEvents == 1; }));
    // Takes the first "id: N" in pw-cli's description of the headset sink; an empty result means
    // the sink was not found.
    const std::string id = Output("pw-cli info test_headset_sink 2>/dev/null | sed -n 's/^.*id: \\([0-9]*\\).*$/\\1/p' | head -n 1");
    ASSERT_FALSE(id.empty());
    // Destroying the sink node stands for the headset being unplugged.
    ASSERT_EQ(std::system(("pw-cli destroy " + id + " >/dev/null 2>&1").c_str()), 0);
    EXPECT_TRUE(WaitFor([&] { return !Heard(playback); }));
    EXPECT_FALSE(IsStage(DefaultName("default.audio.sink")));
    EXPECT_TRUE(WaitFor([] { return gEqualiserEvents == 2; }));
    // Unregistering with null callback and context; no further events may arrive after this.
    ASSERT_EQ(Lib().registerCallback(nullptr, nullptr), kSoundOk);

    // Plugged in again: heard again.
    ASSERT_EQ(std::system("pw-cli create-node adapter '{ factory.name = support.null-audio-sink"
                          " node.name = test_headset_sink media.class = Audio/Sink audio.position = [ FL FR ]"
                          " audio.rate = 48000 device.vendor.id = 0x0d8c device.product.id = 0x01da"
                          " object.linger = true }' >/dev/null 2>&1"),
              0);
    EXPECT_TRUE(WaitFor([&] { return Heard(playback); }));
    // Still two: the re-appearance was heard, but no event reached the unregistered callback.
    EXPECT_EQ(gEqualiserEvents, 2);
}

// Last: the server does not come back.
TEST_F(EqualiserHeard, PipeWireGoingAwayMidSessionLeavesTheEqualiserKeptOnlyAndNothingHangs) {
    SoundDeviceRecord playback{};
    ASSERT_TRUE(StartLibrary(playback));
    ASSERT_EQ(SetCurve(playback, true, {0, 0, 6, 0, 0, 0, 0, 0, 0, 0}), kSoundOk);
    ASSERT_TRUE(WaitFor([&] { return Heard(playback); }));
    const char* server = std::getenv("R88_PIPEWIRE_PID");
    ASSERT_NE(server, nullptr);
    // The PipeWire server's pid comes from the environment and is killed outright; nothing
    // restarts it.
    ASSERT_EQ(kill(static_cast<pid_t>(std::atol(server)), SIGKILL), 0);
    EXPECT_TRUE(WaitFor([&] { return !Heard(playback); }));
    // Settings are still taken at once, and kept, while nothing can hear them.
    const auto before = std::chrono::steady_clock::now();
    // With no server, settings must still be accepted within 200 ms and the stage must stay
    // unheard.
    EXPECT_EQ(SetCurve(playback, true, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0}), kSoundOk);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 200ms);
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(Heard(playback));
    const auto ending = std::chrono::steady_clock::now();
    // Ending the library must return kSoundOk within a second without a server.
    EXPECT_EQ(Lib().uninit(), kSoundOk);
    EXPECT_LT(std::chrono::steady_clock::now() - ending, 1000ms);
}

}  // namespace

// The driver: a program with the equaliser on, holding the stage until it
// is ended. Reports "1" on `fd` once it is heard.
int RunDriver(int fd) {
    SoundDeviceRecord playback{};
    // '0' is sent unless the library starts, the bass-heavy curve is accepted and the stage is
    // heard within WaitFor's limit.
    char answer = '0';
    if (StartLibrary(playback) && SetCurve(playback, true, {14, 10, 4, 0, -4, -3, -1, 1, 2, 3}) == kSoundOk &&
        WaitFor([&] { return Heard(playback); }))
        answer = '1';
    if (write(fd, &answer, 1) != 1) return 1;
    // An empty SIGTERM handler makes pause return instead of ending the process, so uninit runs
    // and the exit code reflects it; SIGKILL cannot be caught and skips it.
    signal(SIGTERM, [](int) {});
    pause();
    return Lib().uninit() == kSoundOk ? 0 : 1;
}

}  // namespace r88

int main(int argc, char** argv) {
    // Driver mode is picked before Google Test sees the arguments; argv[2] is the pipe's write
    // descriptor.
    if (argc == 3 && std::strcmp(argv[1], "--driver") == 0) return r88::RunDriver(std::atoi(argv[2]));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

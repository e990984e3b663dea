// The emulated devices' memories kept in a folder: what is saved when, and
// what a later run loads.
#include "sim/sim_state_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "sim/simulated_setup.h"

namespace r88::sim {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Builds a sealed command packet. The offset goes low byte first, so offset 0x0102 becomes bytes
// 0x02, 0x01. The payload length is cut to one byte and the payload is copied from kPacketPayload
// onwards.
CommandPacket Write(uint8_t command, uint16_t offset, const Bytes& payload) {
    CommandPacket p{};
    p[kPacketReportId] = kCommandReportId;
    p[kPacketCommand] = command;
    p[kPacketLength] = static_cast<uint8_t>(payload.size());
    p[kPacketOffset] = static_cast<uint8_t>(offset & 0xFF);
    p[kPacketOffset + 1] = static_cast<uint8_t>(offset >> 8);
    std::copy(payload.begin(), payload.end(), p.begin() + kPacketPayload);
    SealCommandPacket(p);
    return p;
}

Bytes FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each process gets its own folder under the temporary directory, named by its process id. The
// folder is emptied before and after every test, so files from an earlier or crashed run cannot be
// loaded.
class SimStateStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("r88-sim-state-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

// A light stream and a write of bytes the memory already holds must create nothing. A write that
// changes a memory must save that whole memory as one file. The frame and key-block memories are
// never saved.
TEST_F(SimStateStoreTest, ChangedMemoriesAreSavedWholeAndFramesNever) {
    std::string problem;
    {
        // The setup lives only inside this block. Destroying it releases the folder, and the
        // second MakeSimulatedSetup below cannot take the folder while another setup holds it.
        std::optional<SimulatedSetup> setup = MakeSimulatedSetup(folder_.string(), problem);
        ASSERT_TRUE(setup) << problem;
        CommandFirmware& firmware = setup->keyboard->Firmware();
        firmware.Handle(Write(kCmdStreamLight, 0, Bytes(56, 0x11)));
        firmware.Handle(Write(kCmdWriteData, 1, {1, 4, 2}));  // the bytes it already holds
        EXPECT_FALSE(fs::exists(folder_ / "keyboard"));

        firmware.Handle(Write(kCmdWriteData, 1, {7, 3}));
        firmware.Handle(Write(kCmdWriteLight, 2, {0x00}));
        const Bytes data = setup->keyboard->Memory(SimMemory::kData);
        // The file must equal the entire memory, not only the two bytes that changed.
        EXPECT_EQ(FileBytes(folder_ / "keyboard" / "data.bin"), data);
        EXPECT_EQ(FileBytes(folder_ / "keyboard" / "lightmask.bin"),
                  setup->keyboard->Memory(SimMemory::kLightMask));
        EXPECT_FALSE(fs::exists(folder_ / "keyboard" / "frame.bin"));
        EXPECT_FALSE(fs::exists(folder_ / "keyboard" / "keyblock.bin"));
        for (const auto& entry : fs::directory_iterator(folder_ / "keyboard"))
            EXPECT_EQ(entry.path().extension(), ".bin") << entry.path();  // no temporary file left
    }
    // The next run starts from what was kept, the rest from the factory.
    std::optional<SimulatedSetup> again = MakeSimulatedSetup(folder_.string(), problem);
    ASSERT_TRUE(again) << problem;
    const Bytes data = again->keyboard->Memory(SimMemory::kData);
    // Bytes 1 and 2 hold 7 and 3 from the second write, which replaced the 4 and 2 written
    // earlier.
    EXPECT_EQ(Bytes(data.begin() + 1, data.begin() + 3), (Bytes{7, 3}));
    EXPECT_EQ(again->keyboard->Memory(SimMemory::kLightMask)[2], 0x00);
    EXPECT_EQ(again->keyboard->Memory(SimMemory::kFrame),
              Bytes(again->keyboard->Memory(SimMemory::kFrame).size(), 0));
    // The mouse pad had no file, so it must match a freshly made mouse pad.
    EXPECT_EQ(again->mousePad->Memory(SimMemory::kData), MakeEmulatedMousePad()->Memory(SimMemory::kData));
}

TEST_F(SimStateStoreTest, TheMouseKeepsOneMemoryForItsCableAndItsReceiver) {
    std::string problem;
    {
        std::optional<SimulatedSetup> setup = MakeSimulatedSetup(folder_.string(), problem);
        ASSERT_TRUE(setup) << problem;
        // The write goes through the receiver at offset 11, yet it lands in the mouse's file
        // because both use one memory.
        setup->mouseReceiver->Firmware().Handle(Write(kCmdWriteData, 11, {4, 2, 1}));
        EXPECT_EQ(FileBytes(folder_ / "mouse" / "data.bin"), setup->mouse->Memory(SimMemory::kData));
    }
    std::optional<SimulatedSetup> again = MakeSimulatedSetup(folder_.string(), problem);
    ASSERT_TRUE(again) << problem;
    // Both the cable mouse and its receiver must read back 4, 2, 1 at offsets 11 to 13 after the
    // reload.
    for (const auto& device : {again->mouse, again->mouseReceiver}) {
        const Bytes data = device->Memory(SimMemory::kData);
        EXPECT_EQ(Bytes(data.begin() + 11, data.begin() + 14), (Bytes{4, 2, 1}));
    }
}

TEST_F(SimStateStoreTest, ADeviceWithARefusedFileLoadsNothing) {
    fs::create_directories(folder_ / "mousepad");
    // A 256-byte data file is accepted, but the 1-byte macro file is refused. That refusal fails
    // the whole setup, and the problem names the file and its size.
    std::ofstream(folder_ / "mousepad" / "data.bin", std::ios::binary) << std::string(256, '\x05');
    std::ofstream(folder_ / "mousepad" / "macro.bin", std::ios::binary) << "x";
    std::string problem;
    EXPECT_FALSE(MakeSimulatedSetup(folder_.string(), problem));
    EXPECT_NE(problem.find("mousepad/macro.bin: 1 bytes"), std::string::npos) << problem;

    // Each process holds the folder alone, and lets go when it is done.
    fs::remove(folder_ / "mousepad" / "macro.bin");
    std::optional<SimulatedSetup> first = MakeSimulatedSetup(folder_.string(), problem);
    ASSERT_TRUE(first) << problem;
    // Once the bad file is gone, the data file loads as written: 256 bytes of 5.
    EXPECT_EQ(first->mousePad->Memory(SimMemory::kData), Bytes(256, 5));
    // The first setup still holds the folder, so a second one is refused.
    EXPECT_FALSE(MakeSimulatedSetup(folder_.string(), problem));
    EXPECT_NE(problem.find("another process"), std::string::npos) << problem;
    // Resetting the first setup releases the folder, after which a new setup takes it.
    first.reset();
    EXPECT_TRUE(MakeSimulatedSetup(folder_.string(), problem)) << problem;
}

// What a killed writer left in the folder goes when the folder is taken, and
// only by the process that takes it.
TEST_F(SimStateStoreTest, StaleTemporaryFilesGoWhenTheFolderIsTakenNotBefore) {
    std::string problem;
    std::shared_ptr<CSimStateStore> holder = CSimStateStore::Open(folder_.string(), problem);
    ASSERT_TRUE(holder) << problem;
    // A writer that is gone (no process has so high an id), at every level we write.
    const std::string gone = ".r88tmp.999999999.a1B2c3";
    const fs::path stale[] = {folder_ / (".lock" + gone), folder_ / "keyboard" / (".data.bin" + gone),
                              folder_ / "data" / "keyboard" / (".ProfileList.ini" + gone)};
    for (const fs::path& p : stale) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "{ half";
    }
    // This name has no ".r88tmp." marker, so it is not a leftover temporary file and must survive
    // the cleanup.
    const fs::path users = folder_ / "data" / "keyboard" / ".ProfileList.ini.a1B2c3";
    std::ofstream(users) << "mine";

    // Opening fails while holder owns the folder, and the stale files are left untouched: only the
    // process that takes the folder removes them.
    EXPECT_FALSE(CSimStateStore::Open(folder_.string(), problem));
    for (const fs::path& p : stale) EXPECT_TRUE(fs::exists(p)) << p;

    holder.reset();
    ASSERT_TRUE(CSimStateStore::Open(folder_.string(), problem)) << problem;
    // After holder is released, taking the folder removes every stale file at all three depths.
    for (const fs::path& p : stale) EXPECT_FALSE(fs::exists(p)) << p;
    EXPECT_TRUE(fs::exists(users));
}

}  // namespace
}  // namespace r88::sim

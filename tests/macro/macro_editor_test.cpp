/*
 * Exercises CMacroEditor against a temporary folder made for each test: the fixture creates the
 * folder, points the editor at it and removes it afterwards, so macros saved in one test do not
 * reach another. Each test builds a macro through MakeMacro, which adds a macro, writes key-press
 * rows through the editor's store and selects it again so the editor loads those rows. Buttons
 * then reads the loaded rows back. The tests cover row moves, inserted mouse commands and move
 * steps with how they are shown, saving and reloading, and import, export, rename and delete.
 */
#include "macro/macro_editor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace r88 {
namespace {

class MacroEditor : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder name joins the process id and the test name, so separate tests and concurrent
        // test processes get different folders.
        folder_ = std::filesystem::temp_directory_path() /
                  ("r88-macro-editor-" + std::to_string(::getpid()) + "-" + info->name());
        // Clearing first removes anything a previous run with the same process id and test name
        // left behind without reaching TearDown.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        editor_.SetFolder(folder_.string() + "/");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // A macro with rows named by their buttons, all key presses.
    void MakeMacro(const std::vector<int>& buttons) {
        // AddMacro leaves the new macro selected, which is why SelectedMacro below gives the index
        // to store the rows under.
        ASSERT_TRUE(editor_.AddMacro());
        std::vector<MacroEvent> events;
        // Each button becomes a down key row with a delay of 10, so the rows can later be told
        // apart by their buttons alone.
        for (int b : buttons) events.push_back({kMacroActionDown, kMacroTypeKey, b, 10});
        const int index = editor_.SelectedMacro();
        ASSERT_TRUE(editor_.Store().SaveMacroEvents(index, editor_.Macros()[index].name, events));
        // Selecting the macro again loads the rows just written to the store into the editor.
        editor_.SelectMacro(index);
    }
    std::vector<int> Buttons() const {
        std::vector<int> b;
        for (const MacroEvent& e : editor_.Rows()) b.push_back(e.button);
        return b;
    }

    std::filesystem::path folder_;
    CMacroEditor editor_;
};

TEST_F(MacroEditor, RowMovesFollowTheSelectedRowAndStopAtTheEnds) {
    struct Case {
        int selected;
        MacroRowMove move;
        int to;
        std::vector<int> order;
    };
    // Every case starts from rows 4, 5, 6. A move that cannot happen, such as the first row up,
    // the last row down or any move with no row selected, returns -1 and keeps the order.
    // Otherwise the result is the row's new index: selecting row 0 and moving it to the bottom
    // gives 5, 6, 4 and returns 2.
    const Case cases[] = {
        {1, MacroRowMove::kUp, 0, {5, 4, 6}},    {0, MacroRowMove::kUp, -1, {4, 5, 6}},
        {1, MacroRowMove::kDown, 2, {4, 6, 5}},  {2, MacroRowMove::kDown, -1, {4, 5, 6}},
        {2, MacroRowMove::kTop, 0, {6, 4, 5}},   {0, MacroRowMove::kBottom, 2, {5, 6, 4}},
        {-1, MacroRowMove::kTop, -1, {4, 5, 6}},
    };
    MakeMacro({4, 5, 6});
    for (const Case& c : cases) {
        // Reloading drops the previous case's unsaved move, so each case starts again from 4, 5,
        // 6.
        editor_.ReloadSelectedMacro();
        editor_.SelectRow(c.selected);
        EXPECT_EQ(editor_.MoveSelectedRow(c.move), c.to) << c.selected;
        EXPECT_EQ(Buttons(), c.order) << c.selected;
        // The selection is checked only after a move that succeeded.
        if (c.to >= 0) {
            EXPECT_EQ(editor_.SelectedRow(), c.to);
        }
    }
}

TEST_F(MacroEditor, MouseCommandsInsertAfterTheSelectedRowWithTheFixedDelay) {
    MakeMacro({4, 5});
    editor_.SelectRow(0);
    // With row 0 selected, a click adds a down row and an up row after it, both with delay 50. It
    // returns 2, the number of rows added, and the selection ends on the last added row.
    EXPECT_EQ(editor_.InsertMouseCommand("back_click"), 2);
    ASSERT_EQ(editor_.Rows().size(), 4u);
    EXPECT_EQ(editor_.Rows()[1], (MacroEvent{kMacroActionDown, kMacroTypeMouseButton, 0x08, 50}));
    EXPECT_EQ(editor_.Rows()[2], (MacroEvent{kMacroActionUp, kMacroTypeMouseButton, 0x08, 50}));
    EXPECT_EQ(editor_.SelectedRow(), 2);

    // With no row selected, the command goes to the front, and a single up command adds one row.
    editor_.SelectRow(-1);
    EXPECT_EQ(editor_.InsertMouseCommand("forward_up"), 1);
    EXPECT_EQ(editor_.Rows()[0], (MacroEvent{kMacroActionUp, kMacroTypeMouseButton, 0x10, 50}));
    // Names that are not mouse commands insert nothing and return 0, so the count stays at the
    // five rows inserted so far.
    for (const char* notOne : {"macro_action_edit", "exit", "left", "left_double", "_down"})
        EXPECT_EQ(editor_.InsertMouseCommand(notOne), 0) << notOne;
    EXPECT_EQ(editor_.Rows().size(), 5u);
}

TEST_F(MacroEditor, MoveStepsAndTheirLooks) {
    MakeMacro({});
    // In an empty macro, an up step of 15 becomes a down MoveY row with delay 50, and its look
    // shows the distance as text.
    editor_.InsertMoveStep(MacroMoveStep::kUp, 15);
    EXPECT_EQ(editor_.Rows()[0], (MacroEvent{kMacroActionDown, kMacroTypeMoveY, 15, 50}));
    const MacroRowLook look = LookOfMacroEvent(editor_.Rows()[0]);
    EXPECT_STREQ(look.nameId, "mouse_move_to_up_text");
    EXPECT_EQ(look.mark, MacroMark::kDistance);
    EXPECT_EQ(look.markText, "15");
    // The device keeps a distance in one byte.
    editor_.InsertMoveStep(MacroMoveStep::kRight, 300);
    EXPECT_EQ(editor_.Rows()[1], (MacroEvent{kMacroActionUp, kMacroTypeMoveX, 255, 50}));

    struct Case {
        MacroEvent event;
        const char* nameId;
        bool mouse;
        MacroMark mark;
    };
    // Key and modifier rows are not mouse rows and are marked down or up by their action, while
    // mouse button and move rows are mouse rows. A type with no name gets an empty name and a text
    // mark, and an unnamed key still shows its action.
    const Case looks[] = {
        {{kMacroActionDown, kMacroTypeModifier, 0x10, 0}, "keyboard_key_RCtrl", false, MacroMark::kDown},
        {{kMacroActionUp, kMacroTypeKey, 0x04, 0}, "keyboard_key_A", false, MacroMark::kUp},
        {{kMacroActionUp, kMacroTypeMouseButton, 0x08, 0}, "mouse_key_back", true, MacroMark::kUp},
        {{kMacroActionDown, kMacroTypeMoveX, 3, 0}, "mouse_move_to_left_text", true, MacroMark::kDistance},
        {{kMacroActionDown, 2, 1, 0}, "", true, MacroMark::kText},
        {{kMacroActionDown, kMacroTypeKey, 0xEE, 0}, "", false, MacroMark::kDown},
        // A stored button the device's byte cannot hold plays no key and names none (0x104 is not A).
        {{kMacroActionDown, kMacroTypeKey, 0x104, 0}, "", false, MacroMark::kDown},
        {{kMacroActionUp, kMacroTypeModifier, 0x110, 0}, "", false, MacroMark::kUp},
    };
    for (const Case& c : looks) {
        const MacroRowLook l = LookOfMacroEvent(c.event);
        EXPECT_STREQ(l.nameId, c.nameId);
        EXPECT_EQ(l.mouse, c.mouse) << c.nameId;
        EXPECT_EQ(l.mark, c.mark) << c.nameId;
    }
    // Nor does it show a distance it would not move.
    EXPECT_EQ(LookOfMacroEvent({kMacroActionDown, kMacroTypeMoveX, 300, 0}).markText, "");
}

TEST_F(MacroEditor, SaveTakesTheShownDelaysAndCancelRestoresTheFile) {
    MakeMacro({4, 5, 6});
    editor_.SelectRow(2);
    // Deleting row 2 leaves two rows, and the save takes one delay text for each remaining row in
    // order.
    ASSERT_TRUE(editor_.DeleteSelectedRow());
    // 70000 is above the largest delay that is shown, so it is saved as 65535, as the reload
    // confirms.
    ASSERT_TRUE(editor_.SaveSelectedMacro({"500", "70000"}));
    EXPECT_EQ(editor_.Rows()[0].delay, 500);
    editor_.ReloadSelectedMacro();
    ASSERT_EQ(editor_.Rows().size(), 2u);
    EXPECT_EQ(editor_.Rows()[0].delay, 500);
    EXPECT_EQ(editor_.Rows()[1].delay, 65535);

    // DeleteAllRows clears the selection but is not saved, so reloading brings back buttons 4 and
    // 5.
    editor_.DeleteAllRows();
    EXPECT_EQ(editor_.SelectedRow(), -1);
    editor_.ReloadSelectedMacro();
    EXPECT_EQ(Buttons(), (std::vector<int>{4, 5}));
}

TEST_F(MacroEditor, ListOperationsKeepTheSelectionInStep) {
    EXPECT_FALSE(editor_.ImportMacro(folder_.string() + "/x.mac"));  // nothing selected
    MakeMacro({4});
    ASSERT_TRUE(editor_.ExportSelectedMacro(folder_.string() + "/out.mac"));
    // Importing the exported file adds a second macro, selects it at index 1 and loads the same
    // rows.
    ASSERT_TRUE(editor_.ImportMacro(folder_.string() + "/out.mac"));
    EXPECT_EQ(editor_.SelectedMacro(), 1);
    EXPECT_EQ(Buttons(), (std::vector<int>{4}));
    EXPECT_EQ(editor_.RenameSelectedMacro("Reload"), MacroRename::kDone);
    EXPECT_EQ(editor_.Macros()[1].name, "Reload");
    // The first macro still holds that name, so renaming the second macro to it is refused.
    EXPECT_EQ(editor_.RenameSelectedMacro("MACRO_1"), MacroRename::kNameTaken);

    // Deleting returns the removed index and leaves no macro selected and no rows. With nothing
    // selected, delete returns -1 and rename reports kNoMacro.
    EXPECT_EQ(editor_.DeleteSelectedMacro(), 1);
    EXPECT_EQ(editor_.SelectedMacro(), -1);
    EXPECT_TRUE(editor_.Rows().empty());
    EXPECT_EQ(editor_.Macros().size(), 1u);
    EXPECT_EQ(editor_.DeleteSelectedMacro(), -1);
    EXPECT_EQ(editor_.RenameSelectedMacro("x"), MacroRename::kNoMacro);
}

TEST_F(MacroEditor, RowsInsertedByHandAreNotLimited) {
    // The recorder stops at kMaxMacroRows; rows inserted by hand go past it and are saved.
    MakeMacro(std::vector<int>(kMaxMacroRows, 4));
    editor_.SelectRow(0);
    // The click goes after row 0 as rows 1 and 2, and the move step goes after the new selection
    // as row 3.
    EXPECT_EQ(editor_.InsertMouseCommand("left_click"), 2);
    editor_.InsertMoveStep(MacroMoveStep::kLeft, 1);
    ASSERT_EQ(editor_.Rows().size(), kMaxMacroRows + 3);
    EXPECT_EQ(editor_.Rows()[3], (MacroEvent{kMacroActionDown, kMacroTypeMoveX, 1, 50}));
    ASSERT_TRUE(editor_.SaveSelectedMacro({}));
    // Reading the store directly shows that the saved file holds every row, not a count cut at the
    // recorder's limit.
    EXPECT_EQ(editor_.Store().LoadMacroEvents(editor_.SelectedMacro()).size(), kMaxMacroRows + 3);
}

}  // namespace
}  // namespace r88

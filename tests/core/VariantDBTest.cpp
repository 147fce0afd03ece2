/*
 * Exercises VariantDB, a store of named Variant values and named functions that carry handlers,
 * both in memory and through its binary file format. The in-memory tests check that lookups create
 * once, that surviving variables keep their addresses while others come and go, and that the
 * removal counter and remembered lookups notice removals. They also check handlers and listeners
 * that grow or destroy the store. The file tests compare SaveToMemory with hand-built byte images,
 * feed cut-short or inconsistent images to LoadFromMemory, and run Save and Load in the save
 * folder, covering failed saves, damaged files and leftover temporary files.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "core/ConnectionTracker.h"
#include "core/VariantDB.h"
#include "core/VariantList.h"
#include "file/FileFunctions.h"
#include "platform/FileSystem.h"
#include "runtime/SaveFolder.h"
#include "support/EndedProcess.h"
#include "support/FixtureFile.h"
#include "support/LogCapture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Joins byte pieces in order, so an image can be written as version word, records and end marker.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// Puts the low byte first, the order the file uses, so U32(1) gives 01 00 00 00 as in kFloatFile.
Bytes U32(uint32_t value) {
  return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
          static_cast<uint8_t>(value >> 24)};
}

// Copies only the characters, with no length or terminator, because records put their own length
// word in front.
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A file image written out by hand: version, one float record "a" = 1.5, end marker.
const Bytes kFloatFile = {
    0x01, 0x00, 0x00, 0x00,  // version 1
    0x01, 0x00, 0x00, 0x00,  // kind 1, float
    0x01, 0x00, 0x00, 0x00,  // name length 1
    'a',                     // name
    0x00, 0x00, 0xC0, 0x3F,  // 1.5f
    0x00, 0x00, 0x00, 0x00,  // end marker
};

// ASSERT_NE returns from the enclosing function, which works here because it returns void. That
// return also stops fclose from being reached with a null file. An empty vector leaves a
// zero-length file.
void WriteFile(const std::string& path, const Bytes& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  if (!bytes.empty()) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
  }
  std::fclose(file);
}

// Returns an empty vector when nothing was read, so a missing file fails the expectation and also
// compares unequal to real content.
Bytes ReadFile(const std::string& path) {
  std::unique_ptr<uint8_t[]> bytes;
  int32_t size = 0;
  EXPECT_EQ(ReadWholeFile(path, bytes, size), FileReadResult::kRead) << path;
  return bytes != nullptr ? Bytes(bytes.get(), bytes.get() + size) : Bytes();
}

}  // namespace

// FindVar only looks, so two misses create nothing. VarByName creates an unset variable on first
// use and returns the same pointer afterwards. The Pos2d miss shows that names are case-sensitive.
TEST(VariantDB, VarByNameCreatesOnceAndFindVarCreatesNothing) {
  VariantDB db;
  EXPECT_EQ(db.FindVar("pos2d"), nullptr);
  EXPECT_EQ(db.FindVar("pos2d"), nullptr);
  Variant* first = db.VarByName("pos2d");
  EXPECT_FALSE(first->IsSet());
  EXPECT_EQ(db.VarByName("pos2d"), first);
  EXPECT_EQ(db.FindVar("pos2d"), first);
  EXPECT_EQ(db.FindVar("Pos2d"), nullptr);
}

TEST(VariantDB, VarByNameOrDefaultKeepsAnExistingVariable) {
  VariantDB db;
  db.VarByName("count")->SetInt32(3);
  // The default is used only for a new name, so count keeps kind int32 and value 3 rather than
  // becoming 1.5.
  Variant* existing = db.VarByNameOrDefault("count", Variant(1.5f));
  EXPECT_EQ(existing->GetKind(), VARIANT_INT32);
  EXPECT_EQ(existing->GetInt32(), 3);

  Variant* made = db.VarByNameOrDefault("scale", Variant(Vec2(1, 1)));
  EXPECT_EQ(made->GetVec2(), Vec2(1, 1));
  // Creating a variable from a default does not set up a change signal.
  EXPECT_FALSE(made->HasChangeSignal());
}

TEST(VariantDB, RemovalByNameAndPrefix) {
  VariantDB db;
  for (const char* name : {"ab", "abc", "abcd", "x"}) {
    db.VarByName(name)->SetFloat(1);
  }
  // Prefix removal returns how many it removed: abc and abcd go, and ab stays because it is
  // shorter than the prefix.
  EXPECT_EQ(db.RemoveVarsByPrefix("abc"), 2);
  EXPECT_NE(db.FindVar("ab"), nullptr);
  EXPECT_EQ(db.FindVar("abcd"), nullptr);
  // Removal by name returns 1 or 0, so the second attempt on ab reports nothing. An empty prefix
  // matches every remaining name, which here is only x.
  EXPECT_EQ(db.RemoveVarByName("ab"), 1);
  EXPECT_EQ(db.RemoveVarByName("ab"), 0);
  EXPECT_EQ(db.RemoveVarsByPrefix(""), 1);
  EXPECT_EQ(db.FindVar("x"), nullptr);
}

TEST(VariantDB, ARememberedAnswerIsForgottenWhenVariablesComeAndGo) {
  VariantDB db;
  const NameKey position = NameKey::Interned("pos2d");
  const NameKey size = NameKey::Interned("size2d");
  EXPECT_EQ(db.FindVarRemembered(position), nullptr);
  Variant* made = db.VarByName("pos2d");
  // The earlier miss must not be kept once pos2d exists. A lookup of a different key in between
  // does not disturb the answer for position.
  EXPECT_EQ(db.FindVarRemembered(position), made);
  EXPECT_EQ(db.FindVarRemembered(size), nullptr) << "another name";
  EXPECT_EQ(db.FindVarRemembered(position), made);
  EXPECT_EQ(db.RemoveVarByName("pos2d"), 1);
  // Removal by name and removal by prefix both drop the remembered answer, so the next lookup
  // gives null rather than the removed variable.
  EXPECT_EQ(db.FindVarRemembered(position), nullptr);
  made = db.VarByName("pos2d");
  EXPECT_EQ(db.FindVarRemembered(position), made);
  EXPECT_EQ(db.RemoveVarsByPrefix("pos"), 1);
  EXPECT_EQ(db.FindVarRemembered(position), nullptr);
}

// Removing 50 variables and adding 60 must leave the odd-numbered survivors at their original
// addresses with their int32 values, so a held Variant pointer stays usable while other variables
// change.
TEST(VariantDB, VariablesKeepTheirAddressesAndValuesAsTheStoreGrowsAndShrinks) {
  VariantDB db;
  std::vector<Variant*> made;
  for (int i = 0; i < 100; ++i) {
    made.push_back(db.VarByName("v" + std::to_string(i)));
    made.back()->SetInt32(i);
  }
  for (int i = 0; i < 100; i += 2) {
    EXPECT_EQ(db.RemoveVarByName("v" + std::to_string(i)), 1);
  }
  // New variables take the places of the removed ones and leave the others alone.
  for (int i = 0; i < 60; ++i) {
    db.VarByName("w" + std::to_string(i))->SetText("w");
  }
  for (int i = 1; i < 100; i += 2) {
    SCOPED_TRACE(i);
    EXPECT_EQ(db.FindVar("v" + std::to_string(i)), made[static_cast<size_t>(i)]);
    EXPECT_EQ(made[static_cast<size_t>(i)]->GetKind(), VARIANT_INT32);
    EXPECT_EQ(made[static_cast<size_t>(i)]->GetInt32(), i);
  }
  EXPECT_EQ(db.FindVar("v0"), nullptr);
  EXPECT_EQ(db.FindVar("w59")->GetText(), "w");
}

TEST(VariantDB, TheRemovalCountTellsWhenAKeptPointerMayHaveGone) {
  VariantDB db;
  Variant* alignment = db.VarByName("alignment");
  // The count is a snapshot for later comparison. Only an actual removal changes it; adding a
  // variable or removing a missing name does not.
  const uint32_t taken = db.VarsRemovedCount();
  db.VarByName("size2d");
  EXPECT_EQ(db.VarsRemovedCount(), taken) << "adding moves nothing";
  EXPECT_EQ(db.RemoveVarByName("missing"), 0);
  EXPECT_EQ(db.VarsRemovedCount(), taken);
  EXPECT_EQ(db.RemoveVarByName("size2d"), 1);
  EXPECT_NE(db.VarsRemovedCount(), taken);
  EXPECT_EQ(db.FindVar("alignment"), alignment) << "the others stay where they were";
  const uint32_t again = db.VarsRemovedCount();
  EXPECT_EQ(db.RemoveVarsByPrefix("align"), 1);
  EXPECT_NE(db.VarsRemovedCount(), again);
}

// After end.reset() the connected lambda holds the last reference to LooksIn. Destroying the store
// then runs ~LooksIn, which calls FindFunction and FindVar on the store during its teardown. ended
// must reach exactly 1 for both a handler and a listener.
TEST(VariantDB, AStoreDyingRunsTheEndsOfItsHandlersAndListenersOnce) {
  // A handler's captures and a listener's end run code that looks into the dying store's
  // functions and variables.
  struct LooksIn {
    LooksIn(VariantDB* store, int* ended) : store(store), ended(ended) {}
    ~LooksIn() {
      ++*ended;
      store->FindFunction("OnX");
      store->FindVar("x");
    }
    VariantDB* store;
    int* ended;
  };
  for (const bool handler : {true, false}) {
    SCOPED_TRACE(handler ? "a handler" : "a listener");
    int ended = 0;
    auto store = std::make_unique<VariantDB>();
    auto end = std::make_shared<LooksIn>(store.get(), &ended);
    if (handler) {
      store->FunctionByName("OnX")->connect([end](VariantList*) {});
    } else {
      store->VarByName("x")->ChangeSignal().connect([end](Variant*) {});
    }
    // The thirty fillers are added after the connection, so the store has grown by the time it is
    // torn down.
    for (int i = 0; i < 30; ++i) {
      store->VarByName("filler" + std::to_string(i));
    }
    end.reset();
    store.reset();
    EXPECT_EQ(ended, 1);
  }
}

TEST(VariantDB, FunctionsAndVariablesAreSeparateNames) {
  VariantDB db;
  db.VarByName("OnSelect")->SetFloat(1);
  VariantList arguments;
  // A variable named OnSelect is not a function, so the call does nothing and creates no function
  // of that name.
  db.CallFunctionIfPresent("OnSelect", &arguments);
  EXPECT_EQ(db.FindFunction("OnSelect"), nullptr);

  int calls = 0;
  db.FunctionByName("OnSelect")->connect([&](VariantList* list) {
    ++calls;
    (*list)[0].SetInt32(42);  // handlers may write the list
  });
  // FunctionByName returns the same function each time. The call passes the caller's own list, so
  // the handler's write to element 0 is seen afterwards.
  EXPECT_EQ(db.FunctionByName("OnSelect"), db.FindFunction("OnSelect"));
  db.CallFunctionIfPresent("OnSelect", &arguments);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(arguments[0].GetInt32(), 42);
}

TEST(VariantDB, HandlersRunInConnectionOrderAndMayGrowTheStore) {
  VariantDB db;
  std::string order;
  // The first handler adds 100 variables during the call. The second handler must still run after
  // it, and the new variables must remain.
  db.FunctionByName("OnUpdate")->connect([&](VariantList*) {
    order += "a";
    for (int i = 0; i < 100; ++i) {
      db.VarByName("made" + std::to_string(i));
    }
  });
  db.FunctionByName("OnUpdate")->connect([&](VariantList*) { order += "b"; });
  // A null argument list is passed through to handlers that ignore it.
  db.CallFunctionIfPresent("OnUpdate", nullptr);
  EXPECT_EQ(order, "ab");
  EXPECT_NE(db.FindVar("made99"), nullptr);
}

TEST(VariantDB, EnumerationVisitsEachVariableThenRewinds) {
  VariantDB db;
  for (const char* name : {"a", "b", "c"}) {
    db.VarByName(name);
  }
  // The order the cursor visits variables is not fixed, so names are gathered into a set. After
  // the last variable the cursor returns null, and the following call starts over.
  db.RewindVarCursor();
  std::set<std::string> seen;
  std::string name;
  while (db.NextVarAtCursor(name) != nullptr) {
    seen.insert(name);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
  EXPECT_NE(db.NextVarAtCursor(name), nullptr);  // starts again at the first
}

TEST(VariantDB, RemovingTheVariableUnderTheCursorKeepsEnumerating) {
  VariantDB db;
  for (const char* name : {"a", "b", "c"}) {
    db.VarByName(name);
  }
  // Find which name the cursor will hand out second, then remove it while it is next.
  std::string name;
  db.RewindVarCursor();
  db.NextVarAtCursor(name);
  std::string second;
  db.NextVarAtCursor(second);
  db.RewindVarCursor();
  db.NextVarAtCursor(name);
  // The cursor now points at second. Removing that variable must move the cursor on, so exactly
  // one name, the remaining one, is still handed out.
  EXPECT_EQ(db.RemoveVarByName(second), 1);
  int rest = 0;
  while (db.NextVarAtCursor(name) != nullptr) {
    EXPECT_NE(name, second);
    ++rest;
  }
  EXPECT_EQ(rest, 1);
}

TEST(VariantDB, CallFunctionCreatesTheFunctionAndOutlivesAHandlerThatDestroysTheStore) {
  VariantDB db;
  // Unlike CallFunctionIfPresent, CallFunction creates the function even when it has no handlers.
  db.CallFunction("OnNobody", nullptr);
  EXPECT_NE(db.FindFunction("OnNobody"), nullptr);

  // A store whose owner a handler deletes, taking the owner's other handlers along.
  struct Owner {
    VariantDB store;
    ConnectionTracker handlers;
  };
  auto owner = std::make_unique<Owner>();
  int later = 0;
  // This handler destroys owner, which takes the store and the ConnectionTracker with it. The two
  // handlers connected through the tracker must then not run, so later stays 0 and owner ends up
  // null.
  owner->store.FunctionByName("OnClose")->connect([&](VariantList*) { owner.reset(); });
  for (int i = 0; i < 2; ++i) {
    owner->handlers.Connect(*owner->store.FunctionByName("OnClose"), [&](VariantList*) { ++later; });
  }
  owner->store.CallFunction("OnClose", nullptr);
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(later, 0);
}

TEST(VariantDBFile, SavesTheHandWrittenImageAndWarnsAboutValuelessVariables) {
  LogCapture log;
  VariantDB db;
  db.VarByName("a")->SetFloat(1.5f);
  db.VarByName("b")->SetText("");
  db.VarByName("c");
  // Only a has a value, so the output is exactly kFloatFile. Empty text counts as no value, so b
  // is skipped with a warning just like the never-set c.
  EXPECT_EQ(db.SaveToMemory(), kFloatFile);
  EXPECT_TRUE(log.Contains("Warning: Not going to save variant b because it was never actually set a value"));
  EXPECT_TRUE(log.Contains("Warning: Not going to save variant c because"));
}

TEST(VariantDBFile, EveryKindHasItsHandWrittenRecord) {
  struct Case {
    const char* label;
    void (*set)(Variant&);
    Bytes record;  // after the version word, before the end marker
  };
  const Case cases[] = {
      {"text", [](Variant& v) { v.SetText("hi"); }, Cat({U32(2), U32(1), Text("v"), U32(2), Text("hi")})},
      {"vec2", [](Variant& v) { v.SetVec2(Vec2(1, 2)); },
       Cat({U32(3), U32(1), Text("v"), {0, 0, 0x80, 0x3F, 0, 0, 0, 0x40}})},
      {"vec3", [](Variant& v) { v.SetVec3(Vec3(1, 2, 3)); },
       Cat({U32(4), U32(1), Text("v"), {0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0x40, 0x40}})},
      {"uint32", [](Variant& v) { v.SetUInt32(0xDEADBEEF); },
       Cat({U32(5), U32(1), Text("v"), {0xEF, 0xBE, 0xAD, 0xDE}})},
      {"rect", [](Variant& v) { v.SetRect(Rect(1, 2, 3, 4)); },
       Cat({U32(8),
            U32(1),
            Text("v"),
            {0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0x40, 0x40, 0, 0, 0x80, 0x40}})},
      {"int32", [](Variant& v) { v.SetInt32(-2); },
       Cat({U32(9), U32(1), Text("v"), {0xFE, 0xFF, 0xFF, 0xFF}})},
  };
  // Each record is kind word, name length 1, name v, then the value; text puts its own length word
  // before its bytes. The record is wrapped in version 1 and end marker 0, saved, then loaded
  // back, and the kind and ToText must match.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    VariantDB written;
    c.set(*written.VarByName("v"));
    const Bytes file = Cat({U32(1), c.record, U32(0)});
    EXPECT_EQ(written.SaveToMemory(), file);

    VariantDB read;
    ASSERT_TRUE(read.LoadFromMemory(file.data(), file.size()));
    const Variant* v = read.FindVar("v");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetKind(), written.FindVar("v")->GetKind());
    EXPECT_EQ(v->ToText(), written.FindVar("v")->ToText());
  }
}

TEST(VariantDBFile, LoadingAssignsIntoExistingVariablesAndFiresOnce) {
  VariantDB db;
  Variant* a = db.VarByName("a");
  a->SetInt32(7);
  db.VarByName("untouched")->SetText("keep");
  int heard = 0;
  a->ChangeSignal().connect([&](Variant*) { ++heard; });
  // Loading assigns into existing variables rather than replacing them. a keeps its address and
  // its listener, changes from int32 7 to float 1.5 and fires once. Variables the file does not
  // name keep their values.
  ASSERT_TRUE(db.LoadFromMemory(kFloatFile.data(), kFloatFile.size()));
  EXPECT_EQ(a->GetKind(), VARIANT_FLOAT);
  EXPECT_EQ(a->GetFloat(), 1.5f);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(db.FindVar("untouched")->GetText(), "keep");
}

TEST(VariantDBFile, TruncatedOrLyingDataFailsAfterApplyingTheRecordsBeforeIt) {
  const Bytes goodRecord = Cat({U32(9), U32(4), Text("good"), U32(42)});
  struct Case {
    const char* label;
    Bytes data;
    bool result;
    bool goodApplied;
  };
  // Records are applied as they are read, so a failure later on still leaves good in the store.
  // Data that ends cleanly after a record, with or without an end marker, succeeds. Kind 6 carries
  // a name but no value. Only the low byte of the kind word counts, so 0x0109 reads as int32 and
  // 0x0100 as the end marker.
  const Case cases[] = {
      {"empty", {}, false, false},
      {"wrong version byte", Cat({U32(2), goodRecord, U32(0)}), false, false},
      {"version byte only", {1}, true, false},
      {"version word only", U32(1), true, false},
      {"no end marker", Cat({U32(1), goodRecord}), true, true},
      {"kind word cut short", Cat({U32(1), goodRecord, {1, 0}}), false, true},
      {"name length cut short", Cat({U32(1), goodRecord, U32(1), {3, 0}}), false, true},
      {"ends after the name length", Cat({U32(1), goodRecord, U32(1), U32(0)}), false, true},
      {"name runs to the end", Cat({U32(1), goodRecord, U32(1), U32(4), Text("last")}), false, true},
      {"name length lies", Cat({U32(1), goodRecord, U32(1), U32(0xFFFFFFFF), Text("xy")}), false, true},
      {"float cut short", Cat({U32(1), goodRecord, U32(1), U32(1), Text("f"), {0, 0}}), false, true},
      {"text length lies", Cat({U32(1), goodRecord, U32(2), U32(1), Text("t"), U32(0xFFFFFFF0), Text("ab")}),
       false, true},
      {"text length cut short", Cat({U32(1), goodRecord, U32(2), U32(1), Text("t"), {5}}), false, true},
      {"empty text at the very end", Cat({U32(1), goodRecord, U32(2), U32(1), Text("t"), U32(0)}), false,
       true},
      {"pointer kinds carry no value", Cat({U32(1), U32(6), U32(1), Text("p"), goodRecord, U32(0)}), true,
       true},
      {"only the low byte is the kind", Cat({U32(1), U32(0x0109), U32(4), Text("good"), U32(42)}), true,
       true},
      {"a zero low byte ends the file", Cat({U32(1), U32(0x0100), goodRecord}), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    VariantDB db;
    // Exactly sized copies, so the sanitizers catch any read past the end.
    const std::unique_ptr<uint8_t[]> exact(new uint8_t[c.data.size()]);
    // memcpy gets a pointer only when there are bytes to copy, because an empty vector's data()
    // may be null. The zero-length array is still loaded.
    if (!c.data.empty()) {
      std::memcpy(exact.get(), c.data.data(), c.data.size());
    }
    EXPECT_EQ(db.LoadFromMemory(exact.get(), c.data.size()), c.result);
    const Variant* good = db.FindVar("good");
    EXPECT_EQ(good != nullptr, c.goodApplied);
    if (good != nullptr) {
      EXPECT_EQ(good->GetKind(), VARIANT_INT32);
      EXPECT_EQ(const_cast<Variant*>(good)->GetInt32(), 42);
    }
  }
}

TEST(VariantDBFile, SaveAndLoadInTheSaveFolder) {
  VariantDB saved;
  saved.VarByName("name")->SetText("Bob");
  saved.VarByName("fullscreen")->SetUInt32(1);
  saved.VarByName("volume")->SetFloat(0.5f);
  // With true, the name is placed inside GetSaveFolderPath(). The written file must equal
  // SaveToMemory, and no temporary or kept file may be left beside it.
  ASSERT_TRUE(saved.Save("save.dat", true));
  const std::string path = GetSaveFolderPath() + "save.dat";
  EXPECT_EQ(ReadFile(path), saved.SaveToMemory());
  EXPECT_EQ(FilesBeside(path), std::vector<std::string>{path});

  VariantDB loaded;
  bool found = true;
  // found reports whether the file existed.
  ASSERT_TRUE(loaded.Load("save.dat", &found, true));
  EXPECT_TRUE(found);
  EXPECT_EQ(loaded.FindVar("name")->GetText(), "Bob");
  EXPECT_EQ(loaded.FindVar("fullscreen")->GetUInt32(), 1u);
  EXPECT_EQ(loaded.FindVar("volume")->GetFloat(), 0.5f);
}

TEST(VariantDBFile, MissingFileIsNoErrorButAnEmptyOneIs) {
  VariantDB db;
  bool found = true;
  // A missing file is a successful load with found set to false, and the found pointer may be
  // null. An empty file exists but fails to load and is logged.
  EXPECT_TRUE(db.Load("never_written.dat", &found, true));
  EXPECT_FALSE(found);
  EXPECT_TRUE(db.Load("never_written.dat", nullptr, true));

  LogCapture log;
  WriteFile(GetSaveFolderPath() + "empty.dat", {});
  found = true;
  EXPECT_FALSE(db.Load("empty.dat", &found, true));
  EXPECT_TRUE(found);
  EXPECT_TRUE(log.Contains("empty.dat is empty, damaged or cut short"));
}

TEST(VariantDBFile, AFailedSaveReportsAndLeavesTheTargetAlone) {
  const std::string folder = GetSaveFolderPath();
  VariantDB db;
  db.VarByName("x")->SetInt32(1);
  // The target is a folder: the finished temporary file cannot replace it and is removed.
  const std::string folderTarget = folder + "folder.dat";
  std::filesystem::create_directory(folderTarget);
  {
    LogCapture log;
    EXPECT_FALSE(db.Save("folder.dat", true));
    EXPECT_TRUE(log.Contains("ERROR: Unable to save data"));
    // A failed save also sets the app's error flag.
    EXPECT_TRUE(GetApp()->GetErrorFlag());
  }
  EXPECT_TRUE(std::filesystem::is_directory(folderTarget));
  // No temporary file may be left beside the directory.
  EXPECT_EQ(FilesBeside(folderTarget), std::vector<std::string>{folderTarget});

  // With false, the path is used as given, and a missing parent folder makes the save fail.
  EXPECT_FALSE(db.Save(folder + "no_such_folder/save.dat", false));
}

TEST(VariantDBFile, UnreadableFilesAreKeptNumberedBeforeTheNextSaveReplacesThem) {
  const std::string path = GetSaveFolderPath() + "damaged.dat";
  // One more damage than there are names: the newest takes the last name.
  const struct {
    Bytes bytes;
    std::string keptAs;
  } cases[] = {
      {Bytes(kFloatFile.begin(), kFloatFile.end() - 6), path + ".bad"},  // a record cut short
      {Text("not a settings file"), path + ".bad2"},
      {Text("\x02 wrong version"), path + ".bad3"},
      {Cat({U32(1), U32(2), U32(0xFFFF)}), path + ".bad4"},  // a name longer than the file
      {Text("fifth"), path + ".bad5"},
      {Text("sixth"), path + ".bad5"},
  };
  // Each round writes damaged bytes and loads, which fails and moves the file to the next free
  // kept name: .bad, then .bad2 to .bad5. A fresh save then takes its place. Once every name is
  // taken the newest damage replaces .bad5, so the sixth overwrites the fifth.
  for (const auto& c : cases) {
    WriteFile(path, c.bytes);
    VariantDB db;
    {
      LogCapture log;
      EXPECT_FALSE(db.Load("damaged.dat", nullptr, true));
      EXPECT_TRUE(log.Contains("Kept the unreadable " + path + " as " + c.keptAs)) << c.keptAs;
    }
    db.VarByName("x")->SetInt32(1);
    ASSERT_TRUE(db.Save("damaged.dat", true));
    EXPECT_EQ(ReadFile(c.keptAs), c.bytes);
    EXPECT_EQ(ReadFile(path), db.SaveToMemory());
  }
  // Only the first four kept copies are checked, because .bad5 now holds the sixth bytes.
  for (size_t i = 0; i + 2 < std::size(cases); ++i) {
    EXPECT_EQ(ReadFile(cases[i].keptAs), cases[i].bytes) << "an earlier copy stays: " << cases[i].keptAs;
  }
  // An empty file holds nothing: it is not kept, and the kept bytes stay.
  WriteFile(path, {});
  VariantDB db;
  EXPECT_FALSE(db.Load("damaged.dat", nullptr, true));
  EXPECT_EQ(ReadFile(path + ".bad5"), cases[5].bytes);
  // The six files are the target itself and .bad through .bad5.
  EXPECT_EQ(FilesBeside(path).size(), 6u);
}

TEST(VariantDBFile, LoadingRemovesTemporaryFilesOfSaversThatNoLongerRun) {
  const std::string path = GetSaveFolderPath() + "interrupted.dat";
  // Temporary names follow the pattern target.processid-n.tmp. The one from an ended process is
  // removed on load, while the current process's file is left alone because its saver may still be
  // running.
  const std::string abandoned = path + "." + std::to_string(EndedProcessId()) + "-1.tmp";
  const std::string inProgress = path + "." + std::to_string(CurrentProcessId()) + "-1.tmp";
  WriteFile(abandoned, Text("half"));
  WriteFile(inProgress, Text("being written"));
  VariantDB db;
  EXPECT_TRUE(db.Load("interrupted.dat", nullptr, true));
  EXPECT_EQ(FilesBeside(path), std::vector<std::string>{inProgress});
}

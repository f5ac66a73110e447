/*
 * Records a battle as its starting state plus the input fed to it, then runs it again headless and
 * tells whether it ends the same way. ReplayRecorder fills a Replay from the world's hook before a
 * scene build, the input's recorder calls and AfterStep; Finish adds the end state and saves the
 * text. LoadReplay turns that text back into a Replay, ReplaySession sets up a world from it and
 * steps it, and CheckReplay compares the two ends. Both sides number steps from 1 at the battle's
 * start and must set clock, seed and settings before the scene is built.
 */
#include "app/Replay.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "battle/GameController.h"
#include "campaign/LocationMissionRegistry.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "model/GameModel.h"
#include "platform/HeadlessBackend.h"
#include "units/Character.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// The trailing space belongs to the mark: the version number follows it directly, and ReadReplay
// cuts the version out by this length.
constexpr std::string_view kMagic = "battlestrip replay ";
// A replay covers one battle: a day of steps is far past any.
constexpr uint64_t kMostSteps = 60ull * 60 * 60 * 24;

// This is 32-bit FNV-1a: each byte is mixed in by xor first, then the product wraps modulo 2^32.
// Empty text gives the starting value. Bytes are taken as unsigned so that those above 0x7f are
// not sign-extended. Any change here makes saved replays fail their check.
uint32_t Checksum(std::string_view text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h = (h ^ c) * 16777619u;
    }
    return h;
}

// %a writes the exact binary value, 0.5 as 0x1p-1 for instance, so a float comes back bit for bit
// where a short decimal could round it. The longest finite double takes 24 characters, well within
// the buffer.
std::string Hex(double v) {
    char text[48];
    std::snprintf(text, sizeof text, "%a", v);
    return text;
}

// Names are written as one word: spaces would split the record.
bool PlainWord(const std::string& s) {
    // An empty name is refused too, since the reader would take the next field in its place. Bytes
    // above 0x7f pass, so UTF-8 names are kept.
    return !s.empty() &&
           std::none_of(s.begin(), s.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

// The outcome is read from which action the controller is running. Without a controller, or in any
// other action, as when a battle is left midway, it is "none".
std::string OutcomeOf(engine::World& /*world*/) {
    if (game::GameController* c = game::GameController::Instance.Get()) {
        if (c->_action == &game::GameController::ActionGameWin) {
            return "victory";
        }
        if (c->_action == &game::GameController::ActionGameOver) {
            return "defeat";
        }
    }
    return "none";
}

void AddUnits(const game::GameModel::ObjectList& list, std::vector<ReplayUnit>& out) {
    for (const auto& ref : list) {
        engine::Object* o = ref.Get();
        // A reference whose object is gone gives null and adds no unit.
        if (!o) {
            continue;
        }
        ReplayUnit u;
        u.name = PlainWord(o->Name()) ? o->Name() : "unit";
        u.position = o->GetTransform().Position();
        if (auto* c = o->GetComponent<game::Character>()) {
            u.lives = c->lives;
        }
        out.push_back(u);
    }
}

}  // namespace

// ---------------------------------------------------------------- the file

std::string WriteReplay(const Replay& r) {
    // Every record is one line of words split by spaces. Floats go through Hex, because the replay
    // must start from exactly the recorded values.
    std::ostringstream o;
    o << kMagic << kReplayVersion << '\n';
    o << "scene " << r.scene << '\n';
    o << "seed " << r.seed << '\n';
    o << "clock " << r.timeUs << ' ' << r.realTimeUs << ' ' << r.frame << '\n';
    o << "screen " << r.screen.x << ' ' << r.screen.y << '\n';
    o << "step " << Hex(r.step) << '\n';
    o << "level " << r.level << '\n';
    // Without a location the line is left out, and the reader then leaves the field unset.
    if (r.location) {
        o << "location " << *r.location << '\n';
    }
    for (const auto& e : r.settings) {
        // A key such as "a b" would be read as two fields, so that setting is dropped and playback
        // runs without it.
        if (!PlainWord(e.key)) {
            continue;
        }
        if (e.isFloat) {
            o << "setting f " << e.key << ' ' << Hex(e.floatValue) << '\n';
        } else {
            o << "setting i " << e.key << ' ' << e.intValue << '\n';
        }
    }
    for (const auto& p : r.formation) {
        o << "placed " << p.kind << ' ' << Hex(p.position.x) << ' ' << Hex(p.position.y) << ' '
          << Hex(p.position.z) << '\n';
    }
    for (const auto& e : r.events) {
        // The kind is saved as its number, so reordering the values of InputEvent::Kind changes
        // the meaning of saved files.
        o << "event " << e.step << ' ' << static_cast<int>(e.event.kind) << ' ' << e.event.id << ' '
          << Hex(e.event.position.x) << ' ' << Hex(e.event.position.y) << ' ' << Hex(e.event.amount)
          << '\n';
    }
    o << "end " << r.end.steps << ' ' << r.end.outcome << '\n';
    for (const auto& u : r.end.units) {
        o << "unit " << u.name << ' ' << Hex(u.position.x) << ' ' << Hex(u.position.y) << ' '
          << Hex(u.position.z) << ' ' << Hex(u.lives) << '\n';
    }
    // The sum is taken over the finished body and put after it, so it does not cover its own line.
    std::string body = o.str();
    char sum[32];
    std::snprintf(sum, sizeof sum, "checksum %08x\n", Checksum(body));
    return body + sum;
}

// The checks run from mark to version to checksum to records, so a file of another version is
// reported as such and not as damaged. Reasons are worded to follow a file name, which LoadReplay
// puts in front. A null error pointer is allowed.
std::optional<Replay> ReadReplay(const std::string& text, std::string* error) {
    const auto fail = [error](const std::string& why) -> std::optional<Replay> {
        if (error) {
            *error = why;
        }
        return std::nullopt;
    };
    if (text.compare(0, kMagic.size(), kMagic) != 0) {
        return fail("is not a replay (it does not start with \"battlestrip replay\")");
    }
    const size_t firstEnd = text.find('\n');
    const std::string version =
        text.substr(kMagic.size(),
                    firstEnd == std::string::npos ? std::string::npos : firstEnd - kMagic.size());
    // The version must match as text. A file whose line ends were turned into CR LF fails here,
    // because the CR stays in the version.
    if (version != std::to_string(kReplayVersion)) {
        return fail("is a replay of version " + version.substr(0, 20) +
                    "; this game plays version " + std::to_string(kReplayVersion));
    }
    // The last line is the checksum of everything before it.
    const size_t last = text.rfind("checksum ");
    unsigned sum = 0;
    // The order of these tests matters: the position must be known to be valid before it is used
    // as an index or an offset. The word must also start a line, so that it is not picked up from
    // inside another record.
    if (last == std::string::npos || (last > 0 && text[last - 1] != '\n') ||
        std::sscanf(text.c_str() + last, "checksum %8x", &sum) != 1 ||
        Checksum(std::string_view(text).substr(0, last)) != sum) {
        return fail("is damaged (its checksum does not match: cut short or changed)");
    }

    Replay r;
    // Whatever a new Replay starts with is dropped, leaving only the settings in the file.
    r.settings.clear();
    std::istringstream in(text.substr(0, last));
    std::string line;
    int number = 0;
    bool ended = false;
    // The first line was checked above; it is taken here so that line numbers in errors count from
    // the top of the file.
    std::getline(in, line);
    ++number;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream f(line);
        std::string word;
        f >> word;
        const auto bad = [&](const std::string& why) {
            return fail("is damaged (line " + std::to_string(number) + ": " + why + ")");
        };
        // Stream extraction cannot be relied on for hex floats, so the word goes through strtof.
        // The whole word has to be used up: "1.5x" is refused because parsing stops at the x.
        const auto readHex = [&f](float& v) {
            std::string t;
            if (!(f >> t)) {
                return false;
            }
            char* end = nullptr;
            v = std::strtof(t.c_str(), &end);
            return end && *end == '\0';
        };
        if (word == "scene") {
            f >> r.scene;
        } else if (word == "seed") {
            f >> r.seed;
        } else if (word == "clock") {
            f >> r.timeUs >> r.realTimeUs >> r.frame;
        } else if (word == "screen") {
            f >> r.screen.x >> r.screen.y;
            // The range is tested only if both numbers were read; otherwise the common check after
            // the chain reports the record.
            if (f &&
                (r.screen.x < 1 || r.screen.y < 1 || r.screen.x > 16384 || r.screen.y > 16384)) {
                return bad("a screen size out of range");
            }
        } else if (word == "step") {
            // Written as a negated range so that NaN, which fails every comparison, is refused as
            // well.
            if (!readHex(r.step) || !(r.step > 0.f && r.step <= 1.f)) {
                return bad("a step that is not between 0 and 1 s");
            }
        } else if (word == "level") {
            f >> r.level;
        } else if (word == "location") {
            std::string stem;
            f >> stem;
            r.location = stem;
        } else if (word == "setting") {
            std::string type;
            engine::Preferences::Entry e;
            f >> type >> e.key;
            if (type == "f") {
                float v = 0;
                if (!readHex(v)) {
                    return bad("a setting without its value");
                }
                e.isFloat = true;
                e.floatValue = v;
            } else if (type == "i") {
                f >> e.intValue;
            } else {
                return bad("a setting of unknown type '" + type.substr(0, 8) + "'");
            }
            r.settings.push_back(e);
        } else if (word == "placed") {
            ReplayPlacement p;
            f >> p.kind;
            if (!readHex(p.position.x) || !readHex(p.position.y) || !readHex(p.position.z)) {
                return bad("a placed unit without its position");
            }
            r.formation.push_back(p);
        } else if (word == "event") {
            ReplayEvent e;
            int kind = -1;
            f >> e.step >> kind >> e.event.id;
            // The stream is tested first because a failed extraction can store 0, which would pass
            // the range test. Clear is the upper bound, so a kind placed after it needs this line
            // changed.
            if (!f || kind < 0 || kind > static_cast<int>(engine::InputEvent::Kind::Clear)) {
                return bad("an input event of unknown kind");
            }
            e.event.kind = static_cast<engine::InputEvent::Kind>(kind);
            if (!readHex(e.event.position.x) || !readHex(e.event.position.y) ||
                !readHex(e.event.amount)) {
                return bad("an input event without its values");
            }
            // Steps count from 1 and may repeat but not fall: 3, 3, 5 is accepted and 5, 3 is not.
            // Poll walks the list once, so an event behind a later one would be fed too late.
            if (e.step == 0 || e.step > kMostSteps ||
                (!r.events.empty() && e.step < r.events.back().step)) {
                return bad("an input event out of step order");
            }
            r.events.push_back(e);
        } else if (word == "end") {
            f >> r.end.steps >> r.end.outcome;
            // The limit, 5,184,000 steps, also bounds how long CheckReplay can run.
            if (!f || r.end.steps > kMostSteps) {
                return bad("an end without its steps and outcome");
            }
            ended = true;
        } else if (word == "unit") {
            ReplayUnit u;
            f >> u.name;
            if (!readHex(u.position.x) || !readHex(u.position.y) || !readHex(u.position.z) ||
                !readHex(u.lives)) {
                return bad("a unit without its state");
            }
            r.end.units.push_back(u);
        } else {
            // A blank line ends up here too, with an empty word.
            return bad("an unknown record '" + word.substr(0, 20) + "'");
        }
        // This catches missing or malformed fields in the records read by plain extraction.
        // Reading the last word of a line sets only the end-of-file state, which fail() does not
        // count.
        if (f.fail()) {
            return bad("a '" + word + "' record that cannot be read");
        }
    }
    if (!ended) {
        return fail("is damaged (it has no end record)");
    }
    // A session stops at the end step, so such an event would never be fed.
    if (!r.events.empty() && r.events.back().step > r.end.steps) {
        return fail("is damaged (an input event after its last step)");
    }
    return r;
}

std::optional<Replay> LoadReplay(const fs::path& path, std::string* error) {
    std::string why;
    auto text = engine::ReadWholeFile(path, engine::kMaxInputFileBytes, &why);
    if (!text) {
        if (error) {
            *error = path.string() + ": " + why;
        }
        return std::nullopt;
    }
    auto replay = ReadReplay(*text, &why);
    if (!replay && error) {
        *error = path.string() + ": " + why;
    }
    return replay;
}

// ---------------------------------------------------------------- the battle's state

ReplayEnd BattleEnd(engine::World& world, uint64_t steps) {
    // The recorder and CheckReplay both get their end state here, so the two are built by the same
    // rules.
    ReplayEnd end;
    end.steps = steps;
    end.outcome = OutcomeOf(world);
    AddUnits(game::GameModel::PlayerTroops, end.units);
    AddUnits(game::GameModel::PlayerTargets, end.units);
    // Sorting makes the result independent of the order in the two lists, which CheckReplay needs
    // as it compares unit by unit at the same index.
    std::sort(end.units.begin(), end.units.end(), [](const ReplayUnit& a, const ReplayUnit& b) {
        if (a.name != b.name) {
            return a.name < b.name;
        }
        if (a.position.x != b.position.x) {
            return a.position.x < b.position.x;
        }
        return a.position.z < b.position.z;
    });
    return end;
}

std::vector<ReplayPlacement> PlacedFormation() {
    std::vector<ReplayPlacement> out;
    for (const auto& ref : game::GameModel::PlayerTroops) {
        if (engine::Object* o = ref.Get()) {
            out.push_back(
                {PlainWord(o->Name()) ? o->Name() : "unit", o->GetTransform().Position()});
        }
    }
    return out;
}

// ---------------------------------------------------------------- recording

ReplayRecorder::ReplayRecorder(engine::World& world, fs::path dataDir, uint64_t firstSeed)
    : _world(world), _folder(std::move(dataDir) / "replays"), _nextSeed(firstSeed) {
    // The hook and the input both keep this object's address, so it must not move and must be
    // destroyed before the world.
    _world.SetBeforeSceneBuild([this](const std::string& scene) { BeforeSceneBuild(scene); });
    _world.GetInput().SetRecorder(this);
}

ReplayRecorder::~ReplayRecorder() {
    // A battle still running is saved first, while the world can still be read.
    Finish();
    _world.GetInput().SetRecorder(nullptr);
    _world.SetBeforeSceneBuild(nullptr);
}

void ReplayRecorder::BeforeSceneBuild(const std::string& scene) {
    // The battle that is ending must be closed before anything else, as its units and frame count
    // are read from the world and _replay is filled anew below.
    Finish();
    if (scene != "Game") {
        return;
    }
    // Each battle gets its own seed, kept in the replay; what the player holds down across the
    // load is let go, as a replay starts with nothing held.
    Replay r;
    r.scene = scene;
    r.seed = _nextSeed;
    // A linear congruential step modulo 2^64: a first seed of 0 is followed by
    // 1442695040888963407. The same first seed thus gives the same run of battle seeds.
    _nextSeed = _nextSeed * 6364136223846793005ull + 1442695040888963407ull;
    // Seeding comes before the build, so random numbers drawn while building repeat too.
    // ReplaySession seeds at the same point.
    engine::Random::Seed(r.seed);
    // With the recorder off, the clearing cannot reach Record and become an event of the new
    // battle.
    _world.GetInput().SetRecorder(nullptr);
    _world.GetInput().Clear();
    _world.GetInput().SetRecorder(this);
    r.timeUs = _world.TimeMicros();
    r.realTimeUs = _world.RealTimeMicros();
    r.frame = _world.FrameCount();
    r.screen = _world.ScreenSize();
    r.level = game::GameModel::Level();
    if (game::GameModel::LocationInfo) {
        r.location = game::GameModel::LocationInfo->UniquePrefsName();
    }
    r.settings = engine::Preferences::Current().Entries();
    _startFrame = _world.FrameCount();
    _battleStarted = false;
    _replay = std::move(r);
}

void ReplayRecorder::Record(const engine::InputEvent& event) {
    // Input between battles is ignored. With a start frame of 100, an event fed at frame 100
    // belongs to step 1 and one fed at frame 104 to step 5.
    if (_replay) {
        // Fed now, taken in by the next step.
        _replay->events.push_back({_world.FrameCount() + 1 - _startFrame, event});
    }
}

void ReplayRecorder::AfterStep() {
    // The length is taken from the first step alone and playback uses it for every step, so the
    // live game has to run at a fixed step.
    if (_replay && _world.FrameCount() == _startFrame + 1) {
        _replay->step = _world.UnscaledDeltaTime();
    }
    // The battle counts as begun at the first step after which the controller is no longer in
    // formation setup. The flag makes sure the formation is taken once, before later moves change
    // it.
    if (_replay && !_battleStarted && game::GameController::Instance.Get() &&
        game::GameController::Instance.Get()->_action !=
            &game::GameController::ActionSetupFormation) {
        _battleStarted = true;
        _replay->formation = PlacedFormation();
    }
}

void ReplayRecorder::Finish() {
    // A second call does nothing, so the destructor may follow a scene change.
    if (!_replay) {
        return;
    }
    Replay r = std::move(*_replay);
    _replay.reset();
    const uint64_t steps = _world.FrameCount() - _startFrame;
    // Events fed after the last step never took effect.
    while (!r.events.empty() && r.events.back().step > steps) {
        r.events.pop_back();
    }
    r.end = BattleEnd(_world, steps);
    if (!_battleStarted) {
        return;  // left before the battle began: nothing worth watching again
    }
    std::error_code ec;
    // A failure is not tested here: the file then cannot be opened, and that is logged below.
    fs::create_directories(_folder, ec);
    const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    char name[64];
    // Milliseconds padded to 13 digits make name order equal time order, which the clean-up below
    // depends on.
    std::snprintf(name, sizeof name, "battle-%013lld.replay", static_cast<long long>(stamp));
    const fs::path file = _folder / name;
    {
        // Binary mode keeps line ends as the single byte the checksum was taken over. The inner
        // scope closes the file before the folder is gone through.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << WriteReplay(r);
        if (!out) {
            engine::LogWarning("replay: cannot write " + file.string());
            return;
        }
    }
    _lastFile = file;
    engine::Log("replay: saved " + file.string());
    // The oldest go once there are more than kReplaysKept (names sort by time).
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(_folder, ec)) {
        if (entry.path().extension() == ".replay" && entry.is_regular_file(ec)) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    // The addition avoids a subtraction that would wrap round when there are fewer files than are
    // kept. If 20 were kept, 23 files would lose the first 3.
    for (size_t i = 0; i + kReplaysKept < files.size(); ++i) {
        fs::remove(files[i], ec);
    }
}

// ---------------------------------------------------------------- playing back

struct ReplaySession::Parts {
    // Members are destroyed in reverse order, so the backend goes before the world it is attached
    // to.
    engine::World world;
    platform::HeadlessBackend backend;
};

ReplaySession::ReplaySession(const Replay& replay) : _replay(replay) {
    _p = std::make_unique<Parts>();
    engine::World& w = _p->world;
    _p->backend.Attach(w);
    w.MakeCurrent();
    // The world calls back into Poll through this pointer, so the session must stay where it is.
    w.SetInputSource(this);
    w.SetScreenSize(_replay.screen);
    auto store = engine::Preferences::InMemory();
    for (const auto& e : _replay.settings) {
        if (e.isFloat) {
            store->SetFloat(e.key, static_cast<float>(e.floatValue));
        } else {
            store->SetInt(e.key, static_cast<int>(e.intValue));
        }
    }
    engine::Preferences::SetCurrent(std::move(store));
    // A location left from an earlier game must not carry over; it stays unset if the replay names
    // none or the registry does not know it.
    game::GameModel::LocationInfo.reset();
    if (_replay.location) {
        int zone = 0;
        int index = 0;
        if (const game::LocationInfo* l =
                game::LocationMissionRegistry::FindLocation(*_replay.location, &zone, &index)) {
            game::GameModel::LocationInfo = *l;
            game::GameModel::CurrentLocationIndex = index;
        }
    }
    w.SetClock(_replay.timeUs, _replay.realTimeUs, _replay.frame);
    engine::Random::Seed(_replay.seed);
    // Loading comes last, since the build has to find the recorded settings, clock and seed in
    // place.
    w.LoadSceneNow(_replay.scene);
}

ReplaySession::~ReplaySession() = default;

engine::World& ReplaySession::World() {
    return _p->world;
}

bool ReplaySession::Done() const {
    // A replay of zero steps is done at once.
    return _steps >= _replay.end.steps;
}

void ReplaySession::Poll(engine::Input& input) {
    // The step about to run takes in its recorded events.
    const uint64_t next = _steps + 1;
    // For events at steps 1, 1 and 4, the first poll feeds two and the third waits until three
    // steps have run.
    while (_nextEvent < _replay.events.size() && _replay.events[_nextEvent].step <= next) {
        input.Feed(_replay.events[_nextEvent].event);
        ++_nextEvent;
    }
}

bool ReplaySession::Step() {
    if (Done()) {
        return false;
    }
    engine::World& w = _p->world;
    // Input is polled before the world advances, and the count goes up last, because Poll works
    // out the coming step from it.
    w.PollInput();
    w.Advance(_replay.step);
    ++_steps;
    // The last step returns false although it did run, so the result means that more steps remain.
    return !Done();
}

std::string CheckReplay(const Replay& replay) {
    ReplaySession session(replay);
    // Step does the work in the condition; the loop ends right after the last recorded step, the
    // moment at which the recorder took its end state.
    while (session.Step()) {
    }
    const ReplayEnd end = BattleEnd(session.World(), session.StepsRun());
    if (end.outcome != replay.end.outcome) {
        return "the outcome differs: recorded " + replay.end.outcome + ", now " + end.outcome;
    }
    // Equal sizes are settled first, so the loop below can index both lists. An empty result means
    // that the replay matched.
    if (end.units.size() != replay.end.units.size()) {
        return "the units left differ: recorded " + std::to_string(replay.end.units.size()) +
               ", now " + std::to_string(end.units.size());
    }
    for (size_t i = 0; i < end.units.size(); ++i) {
        if (!(end.units[i] == replay.end.units[i])) {
            return "the final state of " + replay.end.units[i].name + " differs";
        }
    }
    return "";
}

}  // namespace app

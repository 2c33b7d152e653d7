/*
 * Drives a cube from its creation to its merge or removal. The first contact, or a timer if there
 * is none, ends the newbone state and asks the controller for the next cube. OnTriggerStay then
 * handles merging, obstacles and the red line, passing obstacle effects to TakeHit. The flags
 * newbone, canCheck, locked and die are shared by these handlers and keep repeated contact calls
 * from acting twice.
 */
#include "game/core/CellBox.h"

#include "engine/physics/Collider.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/core/GameManager.h"
#include "game/core/Obstacle.h"
#include "game/core/Wobble.h"
#include "game/props/KunBangItem.h"

#include <glm/geometric.hpp>

#include <charconv>

namespace game {

namespace {

constexpr char kAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";

// The label of a value without allocating: labels are at most 5 digits.
bool TagIsValue(const std::string& tag, int value) {
  // Twelve characters hold any 32-bit int, the longest being 11 with its sign. to_chars writes no
  // terminator, so the comparison goes by length.
  char buf[12];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return tag.size() == static_cast<std::size_t>(r.ptr - buf) && tag.compare(0, tag.size(), buf, tag.size()) == 0;
}

// Looks at direct children of the holder. The cube itself and those already marked destroyed don't
// count as clashes, and a null holder has none.
bool IdInUse(const eng::GameObject* holder, const std::string& id, const CellBox* self) {
  if (!holder) return false;
  for (const eng::Transform* t : holder->transform().children()) {
    const CellBox* c = t->gameObject().GetComponent<CellBox>();
    if (c && c != self && !t->gameObject().destroyed() && c->onlyID == id) return true;
  }
  return false;
}

}  // namespace

std::string CellBox::Str(eng::Random& random) {
  std::string s(3, '0');
  for (char& ch : s) ch = kAlphabet[random.Range(0, 35)];
  return s;
}

void CellBox::Awake() {
  newbone = true;
  // The identifier names the cube on the wire, so it must not repeat among the cubes in play. It is drawn
  // from the world's seeded generator (headless runs stay reproducible) and drawn again on a clash.
  const GameManager* gm = GameManager::instance;
  // The limit keeps a crowded board from looping forever; after 64 clashes the last draw is kept.
  // Both the pool and the launcher's holder are searched, and without a controller the first draw
  // stands.
  for (int attempt = 0; attempt < 64; ++attempt) {
    onlyID = Str(world().random());
    if (!gm || (!IdInUse(gm->shootPool.Get(), onlyID, this) && !IdInUse(gm->firePoint2.Get(), onlyID, this))) break;
  }
  if (!wobbleMesh) wobbleMesh = gameObject().GetComponent<Wobble>();
}

void CellBox::InitKunBang(int type) {
  haveKunBang = true;
  kunbangType = type;
  // Types count from 1, so type 1 uses typeItems[0]. The flags are set before this test, so a type
  // out of range still marks the cube but adds no decoration.
  if (type < 1 || type > static_cast<int>(typeItems.size())) return;
  KunBangItem::Decorate(world(), typeItems[static_cast<std::size_t>(type - 1)], transform());
}

void CellBox::Update() {
  // Comes before the canCheck test so that a cube already switched off is still removed once it
  // has shrunk.
  if (transform().localScale().x < 0.2f) {
    world().Destroy(gameObject());
    return;
  }
  if (!canCheck) return;
  // Fallback for a cube that has touched nothing that counts. Clearing newbone here and in
  // OnTriggerEnter means whichever comes first asks for the next cube, and the other does not.
  if (newbone && !waterbox && !die) {
    nowtimer -= time().deltaTime;
    if (nowtimer <= 0.0f) {
      newbone = false;
      canover = true;
      if (GameManager* gm = GameManager::instance) gm->LoadRandomBox(false);
    }
  }
}

void CellBox::OnTriggerEnter(eng::Collider& other) {
  GameManager* gm = GameManager::instance;
  eng::GameObject& o = other.gameObject();
  if (o.CompareTag("Ice")) {
    // subsystem hook: Obstacle
    Obstacle* ice = o.GetComponent<Obstacle>();
    // Handled before the state tests below, so it applies to dying cubes too. An "Ice" object
    // without an Obstacle, or with another touch rule, takes the branch that destroys the cube.
    if (ice && ice->rule().touch == Obstacle::Touch::FirstContact) TakeHit(*ice);
    else if (gm) gm->DoSmallDestroy(gameObject(), 0.2f);
  }
  // A dying cube reacts to nothing: a cube swept by a restart must not refill the launcher.
  if (inscene || !canCheck || waterbox || die) return;
  // These contacts don't count as landing, so the cube stays newbone and the timer keeps running.
  if (o.CompareTag("Ground") || o.CompareTag("red") || o.CompareTag("Untagged")) return;
  if (!newbone) return;

  if (wobbleMesh) wobbleMesh->SetEnabled(true);
  newbone = false;
  if (gm) gm->LoadRandomBox(false);
  // The half second delay lets a fresh cube settle near the red line before OnTriggerStay may end
  // the game over it.
  Invoke("SetCanOver", 0.5f, [this] { SetCanOver(); });
}

void CellBox::TakeHit(Obstacle& obstacle) {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  // Each effect keeps its own order of the obstacle's reaction and the cube's change.
  switch (obstacle.rule().effect) {
    case Obstacle::Effect::Nothing:
      obstacle.OnGetHitted();
      break;
    case Obstacle::Effect::MergeIntoDouble:
      obstacle.OnGetHitted();
      // Switched off before the new cube appears, so this one takes no further part in merging. A
      // cube of 8 leaves a 16 in its place.
      canCheck = false;
      gm->CreatNewCube(2 * id, transform(), true);
      gm->DoSmallDestroy(gameObject(), 0.2f);
      break;
    case Obstacle::Effect::DestroyHitter:
      obstacle.OnGetHitted();
      gm->DoSmallDestroy(gameObject(), 0.2f);
      break;
    case Obstacle::Effect::Seal:
      canCheck = false;
      obstacle.OnGetHitted();
      gm->DoSmallDestroy(gameObject(), 0.2f);
      break;
  }
}

void CellBox::OnTriggerStay(eng::Collider& other) {
  GameManager* gm = GameManager::instance;
  if (!gm || gm->iscold || die) return;
  eng::GameObject& o = other.gameObject();

  if (iamWan) {
    if (locked) return;
    CellBox* cube = o.GetComponent<CellBox>();
    if (!cube) return;
    // Values above 512 are missing from the list, so such a cube is left alone by this branch.
    static const char* const kWanLabels[] = {"2", "4", "8", "16", "32", "64", "128", "256", "512"};
    bool mergeable = false;
    for (const char* l : kWanLabels) mergeable = mergeable || o.CompareTag(l);
    if (!mergeable) return;
    // Both are locked before anything is created, so neither can be paired again while it is being
    // removed. Touching a 64 gives a 128 at that cube's place.
    cube->locked = true;
    locked = true;
    gm->CreatNewCube(2 * cube->id, o.transform(), true);
    gm->DoSmallDestroy(gameObject(), 0.2f);
    gm->DoSmallDestroy(o, 0.2f);
    return;
  }

  if (!canCheck) return;

  // One lookup for every kind of obstacle; a cube is never one.
  // subsystem hook: Obstacle
  const bool sameValue = TagIsValue(o.tag(), id);
  CellBox* cube = sameValue ? o.GetComponent<CellBox>() : nullptr;
  Obstacle* obstacle = cube ? nullptr : o.GetComponent<Obstacle>();
  // Without an obstacle a default Rule stands in. The touch value is read once and can match just
  // one of the three tests below, so a contact leads to at most one TakeHit.
  const Obstacle::Rule rule = obstacle ? obstacle->rule() : Obstacle::Rule{};

  if (sameValue) {
    if (cube) {
      // The cube with the KunBang handles the contact in its own call, so its plain partner steps
      // back here.
      if (cube->haveKunBang) return;
      if (haveKunBang) {
        if (kunbangType == 1) {
          gm->DoSmallDestroy(gameObject(), 0.2f);
          gm->DoSmallDestroy(o, 0.2f);
          gm->OutShowParticales(transform());
          eng::GameObject* pool = gm->shootPool.Get();
          if (pool && !typeItems.empty()) {
            KunBangItem::Release(world(), typeItems[0], pool->transform(), transform().localPosition());
          }
        }
      } else if (!locked) {
        locked = true;
        eng::GameObject* pivot = gm->firePoint.Get();
        if (pivot) {
          const glm::vec3 p = pivot->transform().position();
          const float mine = glm::distance(transform().position(), p);
          const float theirs = glm::distance(o.transform().position(), p);
          // Both cubes get this call, and the comparison lets just the one nearer the pivot act.
          // With two 4s at distances 6 and 9, the one at 6 creates an 8 in its own place and
          // removes both.
          if (theirs > mine) {
            canCheck = false;
            gm->CreatNewCube(2 * id, transform(), true);
            gm->DoSmallDestroy(gameObject(), 0.2f);
            gm->DoSmallDestroy(o, 0.2f);
          }
        }
      }
    } else if (obstacle && rule.touch == Obstacle::Touch::SameValue) {
      TakeHit(*obstacle);
    }
  } else if (obstacle && rule.touch == Obstacle::Touch::OtherValue) {
    TakeHit(*obstacle);
  }

  if (obstacle && rule.touch == Obstacle::Touch::AnyValue) TakeHit(*obstacle);

  // The cube must have landed and settled first. Setting die before the call makes later contacts
  // return at the top, so this cube reports the game over once.
  if (!newbone && canover && !die && o.CompareTag("red")) {
    die = true;
    gm->OnGameOver();
  }
}

}  // namespace game

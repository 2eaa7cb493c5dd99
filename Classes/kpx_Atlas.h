#pragma once
// The board layer of one level: it loads the level, lays the cells out, creates every tile, piece
// and overlay, hides everything outside the playable cells behind the game background, places
// the booster bar, creates the match engine (in the play mode the level file asks for: swap
// mode unless it chooses line mode) and the gravity node, places the gift-box specials,
// and routes touches and the per-frame update that the game scene hands it.
//
// Ownership: tiles, pieces, overlays, the engine, the gravity node, the booster bar and the
// background are children of the board. The three matrices (tile, piece, overlay of every cell,
// index row x columns + col, null for an empty cell) point at children without owning them;
// they are sized to the board when it is built and emptied when the board leaves the stage. A
// child taken off the board while a matrix still names it (the pool does so when a level is left)
// is forgotten by the matrix, which never names a node that is not the board's child. The
// game scene is not owned and may be null.
// Cells: row 0 is the top row, column 0 the left one. Accessors take any (row, col) and answer
// null (or do nothing) outside the board. The level's code lists are read as far as they go: a
// cell that one of them does not reach is a hole (the level loader refuses such files, so this
// only guards against data set by other means). Nothing in the board is limited to 81 cells.
// Reports (GameMove, RemoveObj, RemoveGrid, addTime, addTimeAnim, toRemoveExistingSkill) are
// what the game scene receives from the board; the board itself keeps nothing of them.
// Boosters: a drag from a booster button puts the booster's picture under the finger (a child,
// tag kDragSpriteTag) and highlights what it would hit; the release applies it. The effects run
// on their own timers (actions of the board and of their animations, all children of the board):
// they hold the pieces they will hit by weak handle and leave alone a piece that has left the
// board meanwhile. A booster hits each piece once: the hit starts the piece's removal, which
// deals the piece's own hits (neighbours, tile, overlay).
//
// Index: creation; geometry; matrices; touches and frame; boosters; reports; building steps.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Grid.h"
#include "engine/armature/Armature.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Sprite.h"
#include "kpx_RemoveLogic.h"

class kpx_Grid;
class kpx_Obj;
class kpx_Subjoin;
class kpx_Scene;
class kpx_Skill;
class kpx_flopLogic;

class kpx_Atlas : public engine::Layer {
public:
    static constexpr int kGridZOrder = 0;
    static constexpr int kObjZOrder = 1000;
    static constexpr int kBgClipZOrder = 10000;
    static constexpr int kPropPanelZOrder = 10001;
    static constexpr int kPropPanelTag = 11111;
    static constexpr int kSubjoinZOrder = 2000001;
    static constexpr int kRemoveHolderZOrder = 1200000;
    static constexpr int kRemoveHolderTag = 55555;
    static constexpr int kDragSpriteZOrder = 2000005;  // also the booster animations'
    static constexpr int kDragSpriteTag = 500;
    static constexpr int kMissileTag = 10086;
    static constexpr int kBottleTag = 15555;
    static constexpr int kBottleFlyZOrder = 1200000;     // flights from the bottle's "fly" event
    static constexpr int kBottleFlightZOrder = 2000002;  // flights of its movement events

    static kpx_Atlas* create(int level);
    using engine::Layer::init;
    // Builds everything for `level` (always true).
    virtual bool init(int level);
    void SetGameScene(kpx_Scene* scene) { m_gameScene = scene; }
    kpx_Scene* getGameScene() const { return m_gameScene; }

    // ---- geometry ----
    // Centre of a cell in board coordinates; also sets the cell size.
    engine::Vec2 positionOfItem(int row, int col);
    float getCellSize() const { return m_cellSize; }
    int getCols() const { return m_cols; }
    int getRows() const { return m_rows; }

    // ---- matrices ----
    // Inline: the match engine and gravity read every cell every frame.
    kpx_Grid* getGrid(int row, int col) const { return cellOf(m_grids, cellIndex(row, col)); }
    kpx_Obj* getObj(int row, int col) const { return cellOf(m_objs, cellIndex(row, col)); }
    kpx_Subjoin* getSubjoin(int row, int col) const { return cellOf(m_subjoins, cellIndex(row, col)); }
    // The same by cell index (row x columns + col), for walks over every cell: null outside the
    // matrix, so a walk over an emptied board reads empty cells as the accessors above do.
    int getCellCount() const { return m_rows * m_cols; }
    kpx_Grid* gridOfCell(int cell) const { return cellOf(m_grids, cell); }
    kpx_Obj* objOfCell(int cell) const { return cellOf(m_objs, cell); }
    kpx_Subjoin* subjoinOfCell(int cell) const { return cellOf(m_subjoins, cell); }
    // The piece matrix itself, for walks that only read it (empty once the board is emptied).
    const std::vector<kpx_Obj*>& getObjCells() const { return m_objs; }
    void setGrid(int row, int col, kpx_Grid* grid);
    void setObj(int row, int col, kpx_Obj* obj);
    void setSubjoin(int row, int col, kpx_Subjoin* subjoin);

    kpx_RemoveLogic* getLogic() const { return m_logic; }
    kpx_flopLogic* getFlop() const { return m_flop; }
    RemoveType getRemoveType() const { return m_removeType; }
    engine::Sprite* getPropPanel() const { return m_propPanel; }
    engine::ClippingNode* getBgClip() const { return m_bgClip; }
    engine::Sprite* getBgSprite() const { return m_bgSprite; }
    // The booster buttons, kinds 1 to 4 in bar order.
    const std::vector<kpx_Skill*>& getSkills() const { return m_skills; }
    // The booster button whose touch area holds `point` (board coordinates), or null.
    kpx_Skill* skillAt(engine::Vec2 point) const;
    bool getBoolMusic() const { return m_boolMusic; }
    void setBoolMusic(bool on) { m_boolMusic = on; }

    // ---- touches and frame (called by the game scene) ----
    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;
    void update(float dt) override;
    void upState(float dt);
    void onExit() override;
    void removeChild(engine::Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup = true) override;

    // Replaces the cell's piece by a new random one; true when it forms a run of three or more
    // (it has then been taken away again and the cell is empty).
    bool resetObj(int row, int col);
    void cancelGameObjchenk();
    kpx_Obj* getNxetGameObj(kpx_Obj* obj) { return obj; }
    // Plays the piece's removal on a pooled animation object.
    void showRemove(kpx_Obj* obj);

    // ---- boosters ----
    // Aims the dragged booster at `point` (board coordinates): highlights what it would hit, or,
    // with `apply`, uses it there (a piece that cannot host a special, or no piece, spends nothing).
    void moveSkill(engine::Vec2 point, bool apply);
    // Highlights what a booster of `kind` aimed at (row, col) would hit.
    void selectGameObj(int kind, int row, int col, bool apply);
    // The four effects, on the target piece and its tile: hammer, shovel, missile, bottle.
    void daojuDanxiao(kpx_Obj* obj, kpx_Grid* grid);
    void daojuHengxiao(kpx_Obj* obj, kpx_Grid* grid);
    void daojuShuxiao(kpx_Obj* obj, kpx_Grid* grid);
    void daojuTongsexiao(kpx_Obj* obj, kpx_Grid* grid);
    kpx_Skill* getSelectedSkill() const { return m_selectedSkill; }
    engine::Sprite* getDragSprite() const { return m_dragSprite; }
    // The piece the last booster was applied to (the shovel: its row's first piece); null once gone.
    kpx_Obj* getPropTarget() const { return m_propTarget.get(); }

    // ---- reports ----
    // Forwarded to the game scene (and on to its HUD); without a game scene they do nothing.
    virtual void GameMove();
    virtual void RemoveObj(kpx_Obj* obj);
    virtual void RemoveGrid(kpx_Grid* grid);
    virtual void addTime();
    virtual void addTimeAnim(engine::Vec2 position);
    // Asks the HUD to set off the specials left on the board.
    virtual void toRemoveExistingSkill();
    // The HUD's drop-sound counter (kpx_GameLayer::downMusic): 1, 2, 3, then 1 again.
    void downMusci();
    int getDownMusicId() const;

protected:
    kpx_Atlas() = default;

    // ---- building steps ----
    void InitData();
    void InitMatrix();
    void mask();

    void createPropPanel();
    void preloadAnimations() const;
    void createGrids();
    std::vector<bool> tutorialMarks() const;
    std::vector<int> colourClearerGiftCells(const std::vector<bool>& marked) const;
    void createObjs(const std::vector<int>& giftCells);
    void createSubjoins();
    void removeStartingChains();
    void placeColourGifts();
    engine::Node* frameLayer(bool playableOnly);
    engine::Sprite* renderToSprite(engine::Node* node) const;
    kpx_Obj* placeObj(int row, int col, const std::string& code);
    bool formsRun(kpx_Obj* obj) const;
    // The booster drag starts here (or is refused: false).
    bool beginSkillDrag(kpx_Skill* skill, engine::Vec2 point);
    // A button with none left: the game pauses under the purchase dialog.
    void openPurchaseDialog(kpx_Skill* skill);
    void endSkillDrag(engine::Vec2 point);
    // The piece whose cell rectangle (from its tile's position, the tile's size) holds `aim`.
    kpx_Obj* boosterTargetAt(engine::Vec2 aim) const;
    // `obj` is alive and is the piece of its cell.
    bool isOnBoard(const kpx_Obj* obj) const;
    // A booster's hit: the piece's removal starts, unless the piece has left the board or this
    // booster has already hit it (`hit`, shared by the booster's timers).
    using HitList = std::vector<engine::WeakRef<kpx_Obj>>;
    void boosterHit(kpx_Obj* obj, HitList& hit);
    // Runs `then` after `seconds` as an action of the board, with the piece if it is still on it.
    void afterDelay(float seconds, kpx_Obj* obj, std::function<void(kpx_Obj*)> then);
    // Plays a booster's animation over the board; `onEnd` runs at its first movement event
    // that is not a start (at once when it has no such movement).
    engine::Armature* playBoosterAnimation(const char* armature, const char* movement, engine::Vec2 at,
                                           std::function<void(engine::Armature*)> onEnd);
    void sendBottleFlight(engine::Vec2 from, kpx_Obj* obj, int zOrder, std::shared_ptr<HitList> hit);
    void sendBottleFlights(engine::Vec2 from, const std::string& colour, int zOrder, const std::shared_ptr<HitList>& hit);

    // -1 outside the board.
    int cellIndex(int row, int col) const {
        if (row < 0 || col < 0 || row >= m_rows || col >= m_cols) return -1;
        return row * m_cols + col;
    }
    template <class T>
    static T* cellOf(const std::vector<T*>& matrix, int index) {
        return index >= 0 && static_cast<size_t>(index) < matrix.size() ? matrix[index] : nullptr;
    }
    // A cell's codes; a cell that one of the level's lists does not reach is a hole.
    bool hasCodes(int index) const;
    std::shared_ptr<const Grid> gridRecordAt(int index) const;
    std::string pieceCodeAt(int index) const;
    std::string subjoinCodeAt(int index) const;
    bool isNullCell(int index) const;
    void forgetInMatrices(const engine::Node* child);

    bool m_boolMusic = false;
    float m_cellSize = 0;
    RemoveType m_removeType = REMOVE_MOVE;
    std::vector<kpx_Grid*> m_grids;
    std::vector<kpx_Obj*> m_objs;
    std::vector<kpx_Subjoin*> m_subjoins;
    int m_cols = 0;
    int m_rows = 0;
    int m_level = 0;
    engine::Sprite* m_bgSprite = nullptr;        // child of m_bgClip
    engine::ClippingNode* m_bgClip = nullptr;    // child
    engine::Sprite* m_propPanel = nullptr;       // child
    std::vector<kpx_Skill*> m_skills;            // children of m_propPanel
    kpx_Scene* m_gameScene = nullptr;
    kpx_RemoveLogic* m_logic = nullptr;          // child
    kpx_flopLogic* m_flop = nullptr;             // child
    kpx_Skill* m_selectedSkill = nullptr;   // a button of the bar
    engine::Sprite* m_dragSprite = nullptr;  // child while a booster is dragged
    engine::WeakRef<kpx_Obj> m_propTarget;
};

inline kpx_Obj* kpx_RemoveLogic::objAt(int row, int col) const { return m_atlas ? m_atlas->getObj(row, col) : nullptr; }

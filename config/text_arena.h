#pragma once
// Storage for the texts of the pair list: texts are copied into large blocks, so a pair costs
// no allocation of its own. A whole file's text can be adopted as a block of its own, and texts
// that lie in it are then kept where they are, not copied. A stored text never moves while it
// is held; a block is freed once every text in it has been released.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TextArena {
public:
    TextArena() = default;
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;

    // A copy of text that stays where it is until released or cleared; text itself when it lies
    // in the block adopted last.
    std::string_view Store(std::string_view text);
    // Takes text over as a block; what lies in it is stored without copying until the next
    // adoption. The view is where the text now is: it lasts while anything stored from it is
    // held (or until Clear).
    std::string_view Adopt(std::string text);
    // Texts are copied again from now on; the adopted block goes when nothing was stored from it.
    void EndAdoption();
    // Gives back a text Store returned.
    void Release(std::string_view stored);
    // Frees every block; every stored text is gone.
    void Clear();

    size_t BlockCount() const { return blocks_.size(); }

private:
    struct Block {
        std::unique_ptr<char[]> data;
        std::string adopted;    // the text, for a block taken over whole
        char* start = nullptr;  // of data or of adopted
        size_t size = 0;
        size_t used = 0;
        size_t live = 0;  // bytes of texts stored here and not yet released
    };
    void Insert(std::unique_ptr<Block> block);
    Block& NewBlock(size_t size);
    std::vector<std::unique_ptr<Block>>::iterator BlockHolding(const char* text);

    // In address order, so the block of a released text is found by bisection.
    std::vector<std::unique_ptr<Block>> blocks_;
    Block* current_ = nullptr;  // the block new texts go to while it has room
    Block* adopted_ = nullptr;  // the block adopted last, whose texts are not copied
};

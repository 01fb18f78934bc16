// Keeps the engine library non-empty until its first real sources arrive; delete it then.
namespace eng {
void buildPlaceholder() {}
}  // namespace eng

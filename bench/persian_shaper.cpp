// Cost of shaping Persian text for labels: a short button text, a two-line dialog text, a long paragraph.
#include <benchmark/benchmark.h>

#include <string>

#include "ui/PersianShaper.h"

namespace {

void shape(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(PersianShaper::Shape(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

const std::string kButton = "تلاش دوباره";
const std::string kDialog = "ارتباط با سرور بازی برقرار نشد.\nلطفاً دوباره تلاش کن.";

std::string paragraph() {
    std::string text;
    for (int i = 0; i < 20; ++i)
        text +=
            "هر خانه‌ای که ببندی، یک سرباز Level 3 به ارتش تو می‌پیوندد (۱۲ "
            "سکه). ";
    return text;
}

}  // namespace

BENCHMARK_CAPTURE(shape, Button, kButton);
BENCHMARK_CAPTURE(shape, Dialog, kDialog);
BENCHMARK_CAPTURE(shape, Paragraph, paragraph());
BENCHMARK_CAPTURE(shape, EnglishUnchanged, std::string("Do you want to leave the game?"));

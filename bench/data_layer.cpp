// Cost per call of the data layer's two hottest operations on a real working database file:
// the fresh profile read and the one save at the end of a match.
#include <benchmark/benchmark.h>

#include "data/ORMLayer.h"
#include "support/HeadlessHarness.h"
#include "support/TestDatabase.h"

namespace {

void BM_GetProfileFresh(benchmark::State& state) {
    dc::test::HeadlessHarness harness;
    dc::test::TestDatabase db;
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.orm().GetProfile(true));
    }
}
BENCHMARK(BM_GetProfileFresh);

void BM_SaveUserProfileAfterGameplay(benchmark::State& state) {
    dc::test::HeadlessHarness harness;
    dc::test::TestDatabase db;
    UserProfile profile = *db.orm().GetProfile(true);
    for (auto _ : state) {
        ++profile.coin;
        ++profile.totalPlayedCount;
        db.orm().SaveUserProfileAfterGameplay(profile);
    }
}
BENCHMARK(BM_SaveUserProfileAfterGameplay);

}  // namespace

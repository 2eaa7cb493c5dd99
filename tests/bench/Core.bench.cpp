// Engine core costs: a frame of many nodes running actions, and building and tearing down a tree.
#include <benchmark/benchmark.h>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"

using namespace engine;

namespace {

// One frame with 1,000 nodes, each running a looping sequence of a move, a scale and a call-back.
void BM_FrameWith1000NodesRunningSequences(benchmark::State& state) {
    HeadlessHost host;
    Scene* scene = Scene::create();
    Director::instance().runWithScene(scene);
    int calls = 0;
    for (int i = 0; i < 1000; ++i) {
        Node* node = Node::create();
        scene->addChild(node, i % 7, i);
        node->runAction(RepeatForever::create(Sequence::create({
            MoveBy::create(0.2f, {5, 0}),
            ScaleTo::create(0.1f, 1.5f),
            CallFunc::create([&calls] { ++calls; }),
            MoveBy::create(0.2f, {-5, 0}),
            ScaleTo::create(0.1f, 1.0f),
        })));
    }
    host.step();
    for (auto _ : state) host.step();
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1000NodesRunningSequences)->Unit(benchmark::kMicrosecond);

// Creating 10,000 nodes in a tree (100 parents of 100 children) and destroying it.
void BM_CreateAndDestroy10000NodeTree(benchmark::State& state) {
    HeadlessHost host;
    for (auto _ : state) {
        Node* root = Node::create();
        root->retain();
        for (int p = 0; p < 100; ++p) {
            Node* parent = Node::create();
            root->addChild(parent, p % 3, p);
            for (int c = 0; c < 100; ++c) parent->addChild(Node::create(), c % 5, c);
        }
        AutoreleasePool::instance().drain();
        root->release();
    }
    state.SetItemsProcessed(state.iterations() * 10100);
}
BENCHMARK(BM_CreateAndDestroy10000NodeTree)->Unit(benchmark::kMillisecond);

}  // namespace

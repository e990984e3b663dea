/*
 * Puts a PipeWire filter-chain equaliser in front of the headset's sink, driven from a dedicated
 * PipeWire thread loop. Want runs on the caller's thread: it stores the wish under wishMutex,
 * creates the loop on the first wish that is on, and signals the wake event. OnWake copies the
 * wish into target, and Reconcile then connects, finds the headset among the registry's nodes,
 * checks that sound would reach it anyway, loads or reloads the module and pushes the gains.
 * Registry, node, metadata and module callbacks keep nodes, configuredSink and the stage's proxies
 * current, and poke the loop after each change. The Impl state after target is touched only on the
 * loop thread or under its lock; running and lost are atomics read across threads.
 */
#include "soundlib/pipewire_eq_stage.h"

#include <pipewire/extensions/metadata.h>
#include <pipewire/impl-module.h>
#include <pipewire/pipewire.h>
#include <spa/param/props.h>
#include <spa/pod/builder.h>
#include <spa/utils/json.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/trace.h"

namespace r88 {

namespace {

// The defaults live in the metadata object of this name. There, the configured-sink key on the
// core subject holds a JSON object naming the user's chosen sink.
constexpr char kDefaultMetadata[] = "default";
constexpr char kConfiguredSinkKey[] = "default.configured.audio.sink";
constexpr char kSinkClass[] = "Audio/Sink";
// WirePlumber (0.4) adds (16 - n) × 20000 to the n-th of the defaults the
// user configured (it remembers 16); ours is above the first of them.
constexpr int kStagePriority = 1000000;
// While PipeWire is not there, it is looked for again this often.
constexpr std::uint64_t kRetryNs = 2'000'000'000ULL;

// A missing property becomes an empty string, which HeadsetSink turns back into nullptr before
// matching.
std::string Text(const char* value) {
    return value != nullptr ? std::string(value) : std::string();
}

// The whole text must be a number. "0x12ab" in base 16 gives 0x12ab, while "12a" in base 10, "0x"
// alone or nullptr give nullopt.
std::optional<long> ParseNumber(const char* text, int base) {
    if (text == nullptr) return std::nullopt;
    std::string_view s(text);
    if (base == 16 && (s.starts_with("0x") || s.starts_with("0X"))) s.remove_prefix(2);
    long value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// The "name" of a metadata value such as {"name":"alsa_output.x"}.
std::string NameOfJson(const char* value) {
    if (value == nullptr) return {};
    spa_json outer;
    spa_json object;
    spa_json_init(&outer, value, std::strlen(value));
    if (spa_json_enter_object(&outer, &object) <= 0) return {};
    char key[64];
    // Walks the object's keys in order. The value of any other key is skipped with spa_json_next,
    // so the next read sees a key.
    while (spa_json_get_string(&object, key, sizeof key) > 0) {
        if (std::strcmp(key, "name") == 0) {
            char name[1024];
            return spa_json_get_string(&object, name, sizeof name) > 0 ? std::string(name) : std::string();
        }
        const char* skipped = nullptr;
        if (spa_json_next(&object, &skipped) <= 0) break;
    }
    return {};
}

// A node as far as we know it. The registry gives only a few properties;
// a sink's card and USB ids come with its info, from a proxy bound to it.
struct NodeInfo {
    std::string name;
    std::string mediaClass;
    // Stays -1 when the node has no session priority, which is below any parsed priority of 0 or
    // more.
    int priority = -1;
    std::string alsaCard, vendorId, productId;
    // Set only for sinks other than the stage, which OnGlobal binds to receive their info.
    pw_proxy* proxy = nullptr;
    spa_hook listener{};
    // The Impl that OnNodeInfo pokes.
    void* owner = nullptr;

    NodeInfo() = default;
    // Not copyable: the destructor destroys the proxy, and the listener hook is linked into
    // PipeWire at this object's address.
    NodeInfo(const NodeInfo&) = delete;
    NodeInfo& operator=(const NodeInfo&) = delete;
    ~NodeInfo() {
        if (proxy == nullptr) return;
        // The hook is unlinked before the proxy goes, so no info event reaches a destroyed node.
        spa_hook_remove(&listener);
        pw_proxy_destroy(proxy);
    }
};

}  // namespace

bool IsHeadsetSink(const SinkProperties& node, const EqSinkMatch& match) {
    // Only "Audio/Sink" nodes qualify. A card number match is tried before USB ids, and both ids
    // must parse and agree; for example, card 2 matches alsaCard "2" whatever the ids are.
    if (node.mediaClass == nullptr || std::strcmp(node.mediaClass, kSinkClass) != 0) return false;
    if (match.alsaCard >= 0) {
        if (const auto card = ParseNumber(node.alsaCard, 10); card && *card == match.alsaCard) return true;
    }
    if (match.usbId) {
        const auto vendor = ParseNumber(node.vendorId, 16);
        const auto product = ParseNumber(node.productId, 16);
        if (vendor && product && *vendor == match.usbId->vendor && *product == match.usbId->product) return true;
    }
    return false;
}

struct PipeWireEqStage::Impl {
    std::function<void()> changed;
    std::mutex wishMutex;
    EqStageWish wish;  // under wishMutex
    // Read by Running() from any thread; written only through SetRunning.
    std::atomic<bool> running{false};
    // Set by the core error callback and consumed with exchange in Reconcile.
    std::atomic<bool> lost{false};

    pw_thread_loop* thread = nullptr;
    // wake runs OnWake and retry runs OnRetry. Both are sources on the thread loop's loop, created
    // in Want and destroyed in Stop.
    spa_source* wake = nullptr;
    spa_source* retry = nullptr;

    // Everything below belongs to the loop's thread (or its lock).
    EqStageWish target;
    pw_context* context = nullptr;
    pw_core* core = nullptr;
    spa_hook coreListener{};
    pw_registry* registry = nullptr;
    spa_hook registryListener{};
    pw_metadata* metadata = nullptr;
    spa_hook metadataListener{};
    std::uint32_t metadataId = SPA_ID_INVALID;
    // Keyed by registry global id. unique_ptr keeps each NodeInfo at a fixed address, which its
    // listener and proxy rely on.
    std::map<std::uint32_t, std::unique_ptr<NodeInfo>> nodes;
    std::string configuredSink;
    pw_impl_module* module = nullptr;
    spa_hook moduleListener{};
    // The headset the loaded chain was built to feed; a different headset forces Unload and then
    // Load.
    std::string moduleTarget;
    pw_node* stageNode = nullptr;
    std::uint32_t stageNodeId = SPA_ID_INVALID;
    EqGains sentGains{};
    // When gainsSent is false, PushGains sends even if the gains equal sentGains.
    bool gainsSent = false;
    // One name for every run (the program runs once per user): the session
    // manager keeps settings per node name, and a new name each time would
    // leave one more entry in the user's stored state every time.
    const std::string sinkName = "vantiro_r88_headset_eq";

    void Poke() {
        // Makes the loop thread run OnWake; before Want has created the thread it does nothing.
        if (thread != nullptr) pw_loop_signal_event(pw_thread_loop_get_loop(thread), wake);
    }

    void SetRunning(bool now) {
        // exchange returns the previous value, so changed runs only on a real transition, not on
        // every Reconcile.
        if (running.exchange(now) != now && changed) changed();
    }

    void Connect();
    void Disconnect();
    void Load(const std::string& headset);
    void Unload();
    void PushGains();
    void Reconcile();
    std::string HeadsetSink() const;
    bool PlacementOk(const std::string& headset) const;

    static void OnWake(void* data, std::uint64_t);
    static void OnRetry(void* data, std::uint64_t);
};

namespace {

using Impl = PipeWireEqStage::Impl;

void OnCoreError(void* data, std::uint32_t id, int, int res, const char* message) {
    auto* impl = static_cast<Impl*>(data);
    TraceF("equaliser: PipeWire error on %u: %s (%d)\n", id, message != nullptr ? message : "", res);
    // Only a broken pipe on the core object means the connection is gone; other errors are just
    // traced. Reconcile, woken here, then tears the connection down and rebuilds it.
    if (id == PW_ID_CORE && res == -EPIPE) {
        impl->lost = true;
        impl->Poke();
    }
}

const pw_core_events kCoreEvents = {
    .version = PW_VERSION_CORE_EVENTS,
    .info = nullptr,
    .done = nullptr,
    .ping = nullptr,
    .error = OnCoreError,
    .remove_id = nullptr,
    .bound_id = nullptr,
    .add_mem = nullptr,
    .remove_mem = nullptr,
#if PW_VERSION_CORE_EVENTS >= 1
    .bound_props = nullptr,
#endif
};

int OnMetadataProperty(void* data, std::uint32_t subject, const char* key, const char*, const char* value) {
    auto* impl = static_cast<Impl*>(data);
    if (subject != PW_ID_CORE) return 0;
    // A null key clears all of the subject's properties, so the configured sink is forgotten. A
    // removed value reaches NameOfJson as nullptr and also gives an empty name.
    if (key == nullptr) {
        impl->configuredSink.clear();
    } else if (std::strcmp(key, kConfiguredSinkKey) == 0) {
        impl->configuredSink = NameOfJson(value);
    } else {
        // Other keys do not wake the loop.
        return 0;
    }
    impl->Poke();
    return 0;
}

void OnNodeInfo(void* data, const pw_node_info* info) {
    auto* node = static_cast<NodeInfo*>(data);
    // Only info carrying changed properties is used, so later info events about state alone keep
    // the ids read earlier.
    if (info == nullptr || info->props == nullptr || (info->change_mask & PW_NODE_CHANGE_MASK_PROPS) == 0) return;
    const char* card = spa_dict_lookup(info->props, "alsa.card");
    // Some sinks carry their card number only under the ALSA PCM key, so that key is the fallback.
    if (card == nullptr) card = spa_dict_lookup(info->props, "api.alsa.pcm.card");
    node->alsaCard = Text(card);
    node->vendorId = Text(spa_dict_lookup(info->props, PW_KEY_DEVICE_VENDOR_ID));
    node->productId = Text(spa_dict_lookup(info->props, PW_KEY_DEVICE_PRODUCT_ID));
    // The registry gave no card or ids, so only now can HeadsetSink match this sink; poking lets
    // Reconcile try again.
    static_cast<Impl*>(node->owner)->Poke();
}

const pw_node_events kNodeEvents = {
    .version = PW_VERSION_NODE_EVENTS,
    .info = OnNodeInfo,
    .param = nullptr,
};

const pw_metadata_events kMetadataEvents = {
    .version = PW_VERSION_METADATA_EVENTS,
    .property = OnMetadataProperty,
};

void OnGlobal(void* data, std::uint32_t id, std::uint32_t, const char* type, std::uint32_t,
              const spa_dict* props) {
    auto* impl = static_cast<Impl*>(data);
    if (props == nullptr) return;
    if (std::strcmp(type, PW_TYPE_INTERFACE_Node) == 0) {
        auto node = std::make_unique<NodeInfo>();
        node->name = Text(spa_dict_lookup(props, PW_KEY_NODE_NAME));
        node->mediaClass = Text(spa_dict_lookup(props, PW_KEY_MEDIA_CLASS));
        if (const auto p = ParseNumber(spa_dict_lookup(props, PW_KEY_PRIORITY_SESSION), 10))
            node->priority = static_cast<int>(*p);
        // Every other sink is bound to learn its card and ids. The stage's own node is excluded so
        // it is never taken for the headset.
        if (node->mediaClass == kSinkClass && node->name != impl->sinkName) {
            node->owner = impl;
            node->proxy = static_cast<pw_proxy*>(
                pw_registry_bind(impl->registry, id, PW_TYPE_INTERFACE_Node, PW_VERSION_NODE, 0));
            if (node->proxy != nullptr)
                pw_proxy_add_object_listener(node->proxy, &node->listener, &kNodeEvents, node.get());
        }
        // The stage node is bound once, to set its gain controls. A second node of the same name
        // is recorded but not bound.
        if (node->name == impl->sinkName && impl->stageNode == nullptr) {
            impl->stageNodeId = id;
            impl->stageNode = static_cast<pw_node*>(
                pw_registry_bind(impl->registry, id, PW_TYPE_INTERFACE_Node, PW_VERSION_NODE, 0));
            // Bands moved while it was being built go to it now.
            impl->gainsSent = false;
        }
        // A reused id replaces the old NodeInfo, whose destructor releases its proxy.
        impl->nodes.insert_or_assign(id, std::move(node));
        impl->Poke();
        return;
    }
    // Only the first metadata object named "default" is followed; later ones are ignored while it
    // exists.
    if (std::strcmp(type, PW_TYPE_INTERFACE_Metadata) == 0 && impl->metadata == nullptr) {
        const char* name = spa_dict_lookup(props, PW_KEY_METADATA_NAME);
        if (name == nullptr || std::strcmp(name, kDefaultMetadata) != 0) return;
        impl->metadataId = id;
        impl->metadata = static_cast<pw_metadata*>(
            pw_registry_bind(impl->registry, id, PW_TYPE_INTERFACE_Metadata, PW_VERSION_METADATA, 0));
        if (impl->metadata != nullptr)
            pw_metadata_add_listener(impl->metadata, &impl->metadataListener, &kMetadataEvents, impl);
    }
}

void OnGlobalRemove(void* data, std::uint32_t id) {
    auto* impl = static_cast<Impl*>(data);
    // Erasing destroys the NodeInfo and the proxy bound to it.
    impl->nodes.erase(id);
    if (id == impl->stageNodeId) {
        if (impl->stageNode != nullptr) pw_proxy_destroy(reinterpret_cast<pw_proxy*>(impl->stageNode));
        impl->stageNode = nullptr;
        impl->stageNodeId = SPA_ID_INVALID;
    }
    if (id == impl->metadataId) {
        spa_hook_remove(&impl->metadataListener);
        if (impl->metadata != nullptr) pw_proxy_destroy(reinterpret_cast<pw_proxy*>(impl->metadata));
        impl->metadata = nullptr;
        impl->metadataId = SPA_ID_INVALID;
        // Without the metadata there is no configured sink, so PlacementOk falls back to
        // priorities alone.
        impl->configuredSink.clear();
    }
    impl->Poke();
}

const pw_registry_events kRegistryEvents = {
    .version = PW_VERSION_REGISTRY_EVENTS,
    .global = OnGlobal,
    .global_remove = OnGlobalRemove,
};

void OnModuleDestroy(void* data) {
    auto* impl = static_cast<Impl*>(data);
    // Unload removes this hook before destroying the module, so this runs only when the module is
    // destroyed by other means. Reconcile, poked here, may load it again.
    spa_hook_remove(&impl->moduleListener);
    impl->module = nullptr;
    impl->Poke();
}

const pw_impl_module_events kModuleEvents = {
    .version = PW_VERSION_IMPL_MODULE_EVENTS,
    .destroy = OnModuleDestroy,
    .free = nullptr,
    .initialized = nullptr,
    .registered = nullptr,
};

}  // namespace

void Impl::Connect() {
    // Cleared first, so an error from an older connection does not tear down this one.
    lost = false;
    context = pw_context_new(pw_thread_loop_get_loop(thread), nullptr, 0);
    if (context == nullptr) return;
    core = pw_context_connect(context, nullptr, 0);
    // On failure, core and context are left null, and Reconcile arms the retry timer.
    if (core == nullptr) {
        pw_context_destroy(context);
        context = nullptr;
        return;
    }
    pw_core_add_listener(core, &coreListener, &kCoreEvents, this);
    // Registry events deliver the existing globals to OnGlobal, which fills nodes and finds the
    // metadata.
    registry = pw_core_get_registry(core, PW_VERSION_REGISTRY, 0);
    pw_registry_add_listener(registry, &registryListener, &kRegistryEvents, this);
    TraceF("equaliser: connected to PipeWire\n");
}

void Impl::Disconnect() {
    // Objects are released in reverse order of creation: module and stage first, then metadata,
    // registry, core and context.
    Unload();
    if (metadata != nullptr) {
        spa_hook_remove(&metadataListener);
        pw_proxy_destroy(reinterpret_cast<pw_proxy*>(metadata));
        metadata = nullptr;
    }
    metadataId = SPA_ID_INVALID;
    if (registry != nullptr) {
        spa_hook_remove(&registryListener);
        pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry));
        registry = nullptr;
    }
    if (core != nullptr) {
        spa_hook_remove(&coreListener);
        pw_core_disconnect(core);
        core = nullptr;
    }
    if (context != nullptr) {
        pw_context_destroy(context);
        context = nullptr;
    }
    nodes.clear();
    // Forgotten so a new connection starts from its own registry events.
    configuredSink.clear();
}

void Impl::Load(const std::string& headset) {
    EqStageNames names;
    names.sink = sinkName;
    names.description = "Headset equaliser";
    names.output = sinkName + ".output";
    names.target = headset;
    names.priority = kStagePriority;
    // The current gains are built into the module's arguments, so the chain starts already shaped
    // and sentGains records them as sent.
    const std::string args = FilterChainArguments(names, target.gains);
    // Loaded into this process's own context, so it lasts only as long as this connection.
    module = pw_context_load_module(context, "libpipewire-module-filter-chain", args.c_str(), nullptr);
    if (module == nullptr) {
        TraceF("equaliser: the filter-chain could not be loaded (%s)\n", std::strerror(errno));
        return;
    }
    pw_impl_module_add_listener(module, &moduleListener, &kModuleEvents, this);
    // Recorded only on success. On failure, module stays null and the next Reconcile tries again.
    moduleTarget = headset;
    sentGains = ClampEqGains(target.gains);
    gainsSent = true;
    TraceF("equaliser: in front of %s\n", headset.c_str());
}

void Impl::Unload() {
    // The stage node's proxy is destroyed before the module that owns the node.
    if (stageNode != nullptr) pw_proxy_destroy(reinterpret_cast<pw_proxy*>(stageNode));
    stageNode = nullptr;
    stageNodeId = SPA_ID_INVALID;
    if (module != nullptr) {
        spa_hook_remove(&moduleListener);
        pw_impl_module_destroy(module);
        module = nullptr;
        TraceF("equaliser: removed\n");
    }
    moduleTarget.clear();
}

void Impl::PushGains() {
    const EqGains gains = ClampEqGains(target.gains);
    // Nothing is sent until the registry has shown the stage node, or when the clamped gains were
    // already sent.
    if (stageNode == nullptr || (gainsSent && gains == sentGains)) return;
    std::uint8_t buffer[2048];
    spa_pod_builder b;
    spa_pod_builder_init(&b, buffer, sizeof buffer);
    spa_pod_frame object;
    spa_pod_frame list;
    // The Props object holds one params struct of name and float pairs: each band's control, then
    // the pre-gain control computed from all bands.
    spa_pod_builder_push_object(&b, &object, SPA_TYPE_OBJECT_Props, SPA_PARAM_Props);
    spa_pod_builder_prop(&b, SPA_PROP_params, 0);
    spa_pod_builder_push_struct(&b, &list);
    for (int band = 0; band < kEqStageBands; ++band) {
        spa_pod_builder_string(&b, EqBandControl(band).c_str());
        spa_pod_builder_float(&b, static_cast<float>(gains[static_cast<std::size_t>(band)]));
    }
    spa_pod_builder_string(&b, kEqPreGainControl);
    spa_pod_builder_float(&b, static_cast<float>(EqPreGainDb(gains)));
    spa_pod_builder_pop(&b, &list);
    auto* pod = static_cast<spa_pod*>(spa_pod_builder_pop(&b, &object));
    // A null pod leaves sentGains as it was, so the next Reconcile tries again.
    if (pod == nullptr) return;
    pw_node_set_param(stageNode, SPA_PARAM_Props, 0, pod);
    sentGains = gains;
    gainsSent = true;
}

std::string Impl::HeadsetSink() const {
    std::string best;
    // The first match is always taken, and a later one only with a strictly higher priority.
    // Matches at 1000 and 1009 give the 1009 one, and equal priorities keep the lower id.
    int bestPriority = 0;
    for (const auto& [id, entry] : nodes) {
        const NodeInfo& node = *entry;
        const SinkProperties props{node.mediaClass.c_str(), node.alsaCard.empty() ? nullptr : node.alsaCard.c_str(),
                                   node.vendorId.empty() ? nullptr : node.vendorId.c_str(),
                                   node.productId.empty() ? nullptr : node.productId.c_str()};
        if (node.name.empty() || node.name == sinkName || !IsHeadsetSink(props, target.sink)) continue;
        if (best.empty() || node.priority > bestPriority) {
            best = node.name;
            bestPriority = node.priority;
        }
    }
    return best;
}

// The stage goes where the sound would go to the headset anyway: the user's
// configured default is the headset, or with none (or one that is not
// there) the session manager's own choice by priority would be.
bool Impl::PlacementOk(const std::string& headset) const {
    // The user chose the stage itself (in a mixer): still in front of the headset.
    if (configuredSink == headset || configuredSink == sinkName) return true;
    const NodeInfo* headsetNode = nullptr;
    bool configuredThere = false;
    for (const auto& [id, entry] : nodes) {
        const NodeInfo& node = *entry;
        if (node.name == headset) headsetNode = &node;
        if (!configuredSink.empty() && node.name == configuredSink && node.mediaClass == kSinkClass)
            configuredThere = true;
    }
    // A configured sink that exists and is not the headset means the user sends sound elsewhere. A
    // headset missing from nodes cannot have the stage placed before it.
    if (configuredThere || headsetNode == nullptr) return false;
    for (const auto& [id, entry] : nodes) {
        const NodeInfo& node = *entry;
        // Another sink outranking the headset would be the session manager's choice, so a headset
        // at 1009 against another sink at 1010 gives false. The stage itself is left out, since
        // its high priority is expected.
        if (node.mediaClass == kSinkClass && node.name != headset && node.name != sinkName &&
            node.priority > headsetNode->priority)
            return false;
    }
    return true;
}

void Impl::Reconcile() {
    // Handled first, so Connect below replaces a dead connection within the same pass.
    if (lost.exchange(false)) {
        TraceF("equaliser: PipeWire went away\n");
        Disconnect();
    }
    if (!target.on) {
        // Off means no connection at all, not just no module.
        Disconnect();
        SetRunning(false);
        return;
    }
    if (core == nullptr) Connect();
    if (core == nullptr) {
        // A one-shot timer: kRetryNs gives 2 seconds, and a null interval means it does not
        // repeat; OnRetry then reconciles again.
        timespec due{static_cast<time_t>(kRetryNs / 1'000'000'000ULL), 0};
        pw_loop_update_timer(pw_thread_loop_get_loop(thread), retry, &due, nullptr, false);
        SetRunning(false);
        return;
    }
    const std::string headset = HeadsetSink();
    // The connection stays so registry and metadata events can bring the stage back; only the
    // module goes.
    if (headset.empty() || !PlacementOk(headset)) {
        Unload();
        SetRunning(false);
        return;
    }
    if (module != nullptr && moduleTarget != headset) Unload();
    if (module == nullptr) Load(headset);
    PushGains();
    // The stage counts as running only once the registry has also shown the stage node, not merely
    // after the module loaded.
    SetRunning(module != nullptr && stageNode != nullptr);
}

void Impl::OnWake(void* data, std::uint64_t) {
    auto* impl = static_cast<Impl*>(data);
    {
        // The lock is held only for the copy, so Reconcile runs without blocking Want.
        std::lock_guard lock(impl->wishMutex);
        impl->target = impl->wish;
    }
    impl->Reconcile();
}

void Impl::OnRetry(void* data, std::uint64_t) {
    static_cast<Impl*>(data)->Reconcile();
}

PipeWireEqStage::PipeWireEqStage(std::function<void()> changed) : impl_(std::make_unique<Impl>()) {
    impl_->changed = std::move(changed);
}

PipeWireEqStage::~PipeWireEqStage() {
    Stop();
}

void PipeWireEqStage::Want(const EqStageWish& wish) {
    Impl& impl = *impl_;
    {
        std::lock_guard lock(impl.wishMutex);
        // An off wish before any thread exists only records the wish; it needs no thread and no
        // PipeWire start.
        if (impl.thread == nullptr && !wish.on) {
            impl.wish = wish;
            return;
        }
        impl.wish = wish;
        if (impl.thread == nullptr) {
            static std::once_flag initialised;
            // pw_init runs once per process, however many stages are made.
            std::call_once(initialised, [] { pw_init(nullptr, nullptr); });
            impl.thread = pw_thread_loop_new("r88-equaliser", nullptr);
            // With no thread, wake and retry stay null and nothing is poked; the next Want tries
            // to create the thread again.
            if (impl.thread == nullptr) return;
            pw_loop* loop = pw_thread_loop_get_loop(impl.thread);
            impl.wake = pw_loop_add_event(loop, Impl::OnWake, &impl);
            impl.retry = pw_loop_add_timer(loop, Impl::OnRetry, &impl);
            if (pw_thread_loop_start(impl.thread) != 0) {
                TraceF("equaliser: its thread did not start\n");
            }
        }
    }
    // Poked outside wishMutex, because OnWake takes that mutex itself.
    impl.Poke();
}

bool PipeWireEqStage::Running() const {
    return impl_->running.load();
}

void PipeWireEqStage::Stop() {
    Impl& impl = *impl_;
    if (impl.thread == nullptr) return;
    // Disconnect runs under the loop lock because the loop thread may be running callbacks on the
    // same objects.
    pw_thread_loop_lock(impl.thread);
    impl.Disconnect();
    pw_thread_loop_unlock(impl.thread);
    // Waits for the thread to end before its sources and loop are destroyed.
    pw_thread_loop_stop(impl.thread);
    pw_loop* loop = pw_thread_loop_get_loop(impl.thread);
    pw_loop_destroy_source(loop, impl.wake);
    pw_loop_destroy_source(loop, impl.retry);
    pw_thread_loop_destroy(impl.thread);
    {
        // Cleared under wishMutex, which Want holds while testing thread, so a later Want starts a
        // new thread.
        std::lock_guard lock(impl.wishMutex);
        impl.thread = nullptr;
        impl.wake = nullptr;
        impl.retry = nullptr;
    }
    impl.SetRunning(false);
}

}  // namespace r88

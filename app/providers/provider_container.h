// app/providers/provider_container.h: the state container: it owns one element per provider it
// was asked about, builds it on first use, tracks who watches whom, and rebuilds watchers when
// what they watch changes or is invalidated. Views listen and rebuild; writers invalidate.
// Everything runs on the UI thread; nothing here locks.
#pragma once

#include "common/lifetime_guard.h"

#include <QString>

#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace brevadine::app {

class Element;
class ProviderContainer;
class Ref;

// A provider describes how to make a value; the container holds the value. A provider is
// identified by its address, so providers are long-lived objects (globals, family members).
class ProviderBase
{
public:
    explicit ProviderBase(QString name, bool autoDispose = false)
        : m_name(std::move(name)), m_autoDispose(autoDispose) {}
    virtual ~ProviderBase() = default;
    ProviderBase(const ProviderBase &) = delete;
    ProviderBase &operator=(const ProviderBase &) = delete;

    [[nodiscard]] const QString &name() const { return m_name; }
    // Dropped from the container as soon as nothing listens to it or watches it.
    [[nodiscard]] bool autoDispose() const { return m_autoDispose; }
    [[nodiscard]] virtual std::unique_ptr<Element> createElement(ProviderContainer &container) const = 0;

private:
    QString m_name;
    bool m_autoDispose;
};

// Something that groups providers, such as a family: invalidating it invalidates every member.
class ProviderGroup
{
public:
    virtual ~ProviderGroup() = default;
    [[nodiscard]] virtual std::vector<const ProviderBase *> members() const = 0;
};

// A build function's view of the container: what it watches becomes its dependency.
class Ref
{
public:
    Ref(ProviderContainer &container, Element &element) : m_container(&container), m_element(&element) {}

    [[nodiscard]] ProviderContainer &container() const { return *m_container; }
    // The element's value is rebuilt when the watched provider changes or is invalidated.
    template<typename P> auto watch(const P &provider) const;
    // The current value, with no dependency.
    template<typename P> auto read(const P &provider) const;
    void invalidate(const ProviderBase &provider) const;
    void invalidate(const ProviderGroup &group) const;
    void invalidateSelf() const;
    // Runs when the value is rebuilt or the element disposed.
    void onDispose(std::function<void()> callback) const;
    // Expires when the value it was handed to is rebuilt or disposed: async work checks it
    // after every co_await before it publishes anything.
    [[nodiscard]] common::LifetimeToken alive() const;

private:
    ProviderContainer *m_container;
    Element *m_element;
};

// The container's record of one provider: dependencies, listeners, disposal.
class Element
{
public:
    Element(ProviderContainer &container, const ProviderBase &provider);
    virtual ~Element();
    Element(const Element &) = delete;
    Element &operator=(const Element &) = delete;

    [[nodiscard]] const ProviderBase &provider() const { return m_provider; }
    void ensureBuilt();
    // Discards the value; builds again at once when something listens or watches, else on next read.
    void invalidate();
    // The same, and the rebuilt value carries nothing of the one before (no "reloading" with it).
    void reset();
    // A new value: listeners hear it, watchers rebuild.
    void publish();

    quint64 addListener(std::function<void()> listener);
    void removeListener(quint64 id);
    void addDependent(Element &dependent) { m_dependents.insert(&dependent); }
    void removeDependent(Element &dependent);
    void addDependency(Element &dependency);
    void addDisposer(std::function<void()> callback) { m_disposers.push_back(std::move(callback)); }
    [[nodiscard]] common::LifetimeToken alive() const { return m_alive.token(); }
    [[nodiscard]] bool isUnused() const { return m_listeners.empty() && m_dependents.empty(); }
    // While it publishes, the element is not destroyed under its own feet: disposal waits.
    [[nodiscard]] bool isBusy() const { return m_busy > 0; }
    void disposeWhenIdle() { m_disposeWhenIdle = true; }
    // The container is going away: run disposers, touch no other element.
    void detach() { tearDown(false); }

protected:
    virtual void build(Ref &ref) = 0;
    // Runs once a build has returned, when the element may be read again.
    virtual void afterBuild() {}
    // Drops the value and the one before it, so the next build starts from nothing.
    virtual void forgetValue() {}
    // Someone waits for the value without listening: an invalidation must build it again.
    [[nodiscard]] virtual bool isAwaited() const { return false; }
    [[nodiscard]] ProviderContainer &container() const { return m_container; }
    // Disposers, dependencies, the alive token; once only, later calls find nothing to do. An
    // element whose disposers use what it owns calls it in its own destructor, before that goes.
    void tearDown(bool touchDependencies = true);

private:
    void rebuild(bool forget);

    ProviderContainer &m_container;
    const ProviderBase &m_provider;
    bool m_built = false;
    bool m_building = false;
    common::LifetimeGuard m_alive;
    std::vector<Element *> m_dependencies;
    std::set<Element *> m_dependents;
    std::vector<std::function<void()>> m_disposers;
    std::unordered_map<quint64, std::function<void()>> m_listeners;
    quint64 m_nextListener = 1;
    int m_busy = 0;
    bool m_disposeWhenIdle = false;
};

// Ends a listen when dropped.
class Subscription
{
public:
    Subscription() = default;
    Subscription(ProviderContainer &container, const ProviderBase &provider, quint64 id)
        : m_container(&container), m_provider(&provider), m_id(id) {}
    Subscription(Subscription &&other) noexcept { *this = std::move(other); }
    Subscription &operator=(Subscription &&other) noexcept;
    ~Subscription() { close(); }
    void close();

private:
    ProviderContainer *m_container = nullptr;
    const ProviderBase *m_provider = nullptr;
    quint64 m_id = 0;
};

class CircularDependencyError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

class ProviderContainer
{
public:
    ProviderContainer() = default;
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer &) = delete;
    ProviderContainer &operator=(const ProviderContainer &) = delete;

    // Replaces a provider before anyone reads it, such as the cache store opened at start-up.
    template<typename P> void overrideWithValue(const P &provider, typename P::Value value);
    // Replaces a provider's way of building, such as a server read in a test.
    void overrideWith(const ProviderBase &provider, const ProviderBase &replacement);

    template<typename P> auto read(const P &provider);
    // Calls the listener with the previous value (null at first) and the new one on every change.
    template<typename P, typename F> [[nodiscard]] Subscription listen(const P &provider, F listener, bool fireImmediately = false);
    void invalidate(const ProviderBase &provider);
    void invalidate(const ProviderGroup &group);
    // Invalidates and forgets the value, so that no one sees it while the next one loads: what
    // belongs to one author must not show, even as a previous value, once another signed in.
    void reset(const ProviderBase &provider);
    void reset(const ProviderGroup &group);
    // Expires when the container starts to go. Work that can outlive it (a call whose answer comes
    // later) checks it before it reaches back in.
    [[nodiscard]] common::LifetimeToken alive() const { return m_alive.token(); }
    // Whether the container holds an element for the provider now (tests of disposal).
    [[nodiscard]] bool holds(const ProviderBase &provider) const { return m_elements.contains(&provider); }

    // The element of a provider, made on first use; typed access lives in providers.h.
    Element &element(const ProviderBase &provider);
    void removeListener(const ProviderBase &provider, quint64 id);
    void disposeIfUnused(Element &element);

private:
    std::unordered_map<const ProviderBase *, std::unique_ptr<Element>> m_elements;
    std::unordered_map<const ProviderBase *, std::function<std::unique_ptr<Element>(ProviderContainer &)>> m_overrides;
    bool m_destroying = false;
    common::LifetimeGuard m_alive;
};

} // namespace brevadine::app

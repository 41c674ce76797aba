// app/providers/provider_container.cpp
#include "app/providers/provider_container.h"

#include <algorithm>
#include <exception>

namespace brevadine::app {

void Ref::invalidate(const ProviderBase &provider) const { m_container->invalidate(provider); }
void Ref::invalidate(const ProviderGroup &group) const { m_container->invalidate(group); }
void Ref::invalidateSelf() const { m_element->invalidate(); }
void Ref::onDispose(std::function<void()> callback) const { m_element->addDisposer(std::move(callback)); }
common::LifetimeToken Ref::alive() const { return m_element->alive(); }

Element::Element(ProviderContainer &container, const ProviderBase &provider)
    : m_container(container), m_provider(provider)
{
}

Element::~Element()
{
    // After detach(), or a derived destructor's own tearDown(), the lists are already empty and
    // this repeats nothing.
    tearDown();
}

void Element::ensureBuilt()
{
    // Tested before m_built, which is already true while a build runs: in the other order a
    // provider that reads itself would pass for built.
    if (m_building)
        throw CircularDependencyError("provider " + m_provider.name().toStdString() + " depends on itself");
    if (m_built)
        return;
    m_building = true;
    m_built = true;
    m_alive.renew();
    Ref ref(m_container, *this);
    try {
        build(ref);
    } catch (...) {
        m_building = false;
        m_built = false;   // the next read tries again, and fails again if nothing changed
        throw;
    }
    m_building = false;
    afterBuild();
}

void Element::invalidate()
{
    rebuild(false);
}

void Element::reset()
{
    rebuild(true);
}

void Element::rebuild(bool forget)
{
    if (!m_built) {
        // Not built, but maybe holding what an earlier build left: an invalidation that found
        // nobody listening keeps it, and a reset must not let the next build reload over it.
        if (forget)
            forgetValue();
        return;
    }
    // The old build's disposers and dependencies go before the new build registers its own, so the
    // two never mix.
    tearDown();
    m_built = false;
    if (forget)
        forgetValue();
    // With nobody listening, watching or waiting, the work is left to the next read.
    if (isUnused() && !isAwaited())
        return;
    ensureBuilt();
    publish();
}

void Element::publish()
{
    // Copies: a listener may drop its subscription, a watcher may stop watching.
    std::vector<std::function<void()>> listeners;
    for (const auto &[id, listener] : m_listeners)
        listeners.push_back(listener);
    // One listener or watcher that fails must not keep the news from the others: every one
    // hears it, and the first failure reaches the caller after.
    std::exception_ptr failure;
    const auto tell = [&failure](const auto &hear) {
        try {
            hear();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    };
    // A count, not a flag: a listener may make this element publish again, and only the outermost
    // round may dispose of it.
    ++m_busy;
    for (const auto &listener : listeners)
        tell(listener);
    // A watcher that rebuilds removes itself from m_dependents and usually adds itself again, so
    // the loop needs a snapshot. The live set is still asked before each call, since a pointer in
    // the snapshot may belong to an element destroyed meanwhile.
    const std::vector<Element *> dependents(m_dependents.begin(), m_dependents.end());
    for (Element *dependent : dependents) {
        if (m_dependents.contains(dependent))   // an earlier one may have dropped it
            tell([dependent] { dependent->invalidate(); });
    }
    --m_busy;
    const bool dispose = m_busy == 0 && std::exchange(m_disposeWhenIdle, false);
    if (dispose)
        m_container.disposeIfUnused(*this);   // may destroy this element: nothing may touch it after
    if (failure)
        std::rethrow_exception(failure);
}

quint64 Element::addListener(std::function<void()> listener)
{
    const quint64 id = m_nextListener++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void Element::removeListener(quint64 id)
{
    m_listeners.erase(id);
}

void Element::removeDependent(Element &dependent)
{
    m_dependents.erase(&dependent);
}

void Element::addDependency(Element &dependency)
{
    // Watching the same provider twice in one build records it once.
    if (std::ranges::find(m_dependencies, &dependency) != m_dependencies.end())
        return;
    m_dependencies.push_back(&dependency);
    dependency.addDependent(*this);
}

void Element::tearDown(bool touchDependencies)
{
    // The token ends before the disposers run, so async work of the old value already counts as
    // expired. The disposers are moved out first, so a nested tearDown() cannot run them twice.
    m_alive.end();
    auto disposers = std::move(m_disposers);
    m_disposers.clear();
    for (auto &disposer : disposers)
        disposer();
    const auto dependencies = std::move(m_dependencies);
    m_dependencies.clear();
    if (!touchDependencies)
        return;
    // This can cascade: if A watches B and B watches C, dropping A may dispose of B, whose
    // destructor then lets go of C.
    for (Element *dependency : dependencies) {
        dependency->removeDependent(*this);
        m_container.disposeIfUnused(*dependency);
    }
}

Subscription &Subscription::operator=(Subscription &&other) noexcept
{
    if (this != &other) {
        close();
        // Emptying the source keeps its destructor from ending the listen that has just moved
        // here.
        m_container = std::exchange(other.m_container, nullptr);
        m_provider = std::exchange(other.m_provider, nullptr);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void Subscription::close()
{
    if (m_container)
        std::exchange(m_container, nullptr)->removeListener(*m_provider, m_id);
}

ProviderContainer::~ProviderContainer()
{
    // Set first, because a disposer may close a subscription, and disposeIfUnused() would then
    // erase from m_elements during the loop below.
    m_destroying = true;
    m_alive.end();
    // Every element lets go of the others before the first one is destroyed, so no destructor
    // reaches a dead neighbour.
    for (auto &[provider, element] : m_elements)
        element->detach();
    m_elements.clear();
}

void ProviderContainer::overrideWith(const ProviderBase &provider, const ProviderBase &replacement)
{
    // Only the reference is kept, so the replacement must live as long as the container may build
    // from it. An element already made is not replaced.
    m_overrides[&provider] = [&provider, &replacement](ProviderContainer &container) {
        (void)provider;
        return replacement.createElement(container);
    };
}

Element &ProviderContainer::element(const ProviderBase &provider)
{
    if (const auto it = m_elements.find(&provider); it != m_elements.end())
        return *it->second;
    const auto override = m_overrides.find(&provider);
    auto made = override != m_overrides.end() ? override->second(*this) : provider.createElement(*this);
    Element &element = *made;
    // The map owns the element through a pointer, so the returned reference survives later
    // insertions. Nothing is built yet.
    m_elements.emplace(&provider, std::move(made));
    return element;
}

void ProviderContainer::invalidate(const ProviderBase &provider)
{
    if (const auto it = m_elements.find(&provider); it != m_elements.end())
        it->second->invalidate();
}

void ProviderContainer::invalidate(const ProviderGroup &group)
{
    for (const ProviderBase *member : group.members())
        invalidate(*member);
}

void ProviderContainer::reset(const ProviderBase &provider)
{
    if (const auto it = m_elements.find(&provider); it != m_elements.end())
        it->second->reset();
}

void ProviderContainer::reset(const ProviderGroup &group)
{
    for (const ProviderBase *member : group.members())
        reset(*member);
}

void ProviderContainer::removeListener(const ProviderBase &provider, quint64 id)
{
    // Looked up afresh, as the element may be gone by the time a subscription closes.
    const auto it = m_elements.find(&provider);
    if (it == m_elements.end())
        return;
    it->second->removeListener(id);
    disposeIfUnused(*it->second);
}

void ProviderContainer::disposeIfUnused(Element &element)
{
    if (m_destroying || !element.provider().autoDispose() || !element.isUnused())
        return;
    // During a publish the only watcher may let go of the element and watch it again as it
    // rebuilds. Erasing it in between would destroy it in the middle of publish(), which asks
    // again at its end.
    if (element.isBusy()) {
        element.disposeWhenIdle();
        return;
    }
    m_elements.erase(&element.provider());
}

} // namespace brevadine::app

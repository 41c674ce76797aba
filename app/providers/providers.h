// app/providers/providers.h: the kinds of provider: a plain value, a future (QCoro task), a
// stream of values, a notifier that owns its state, and families of each keyed by a value.
#pragma once

#include "app/providers/async_value.h"
#include "app/providers/provider_container.h"

#include <QCoroTask>

#include <coroutine>
#include <map>
#include <optional>
#include <type_traits>

namespace brevadine::app {

// An element that holds a value of type V, and the one before it for listeners.
template<typename V>
class TypedElement : public Element
{
public:
    using Element::Element;
    const V &current()
    {
        ensureBuilt();
        return *m_value;
    }
    [[nodiscard]] const V *previous() const { return m_previous ? &*m_previous : nullptr; }
    [[nodiscard]] const V *peek() const { return m_value ? &*m_value : nullptr; }

    void store(V value)
    {
        m_previous = std::exchange(m_value, std::move(value));
        ++m_storeCount;
    }
    // Stores and tells listeners and watchers, unless the value is being built right now:
    // whoever started the build publishes once it returns.
    void storeAndPublish(V value)
    {
        store(std::move(value));
        if (m_inBuild == 0)
            publish();
    }

protected:
    void forgetValue() override
    {
        m_value.reset();
        m_previous.reset();
    }

    int m_inBuild = 0;
    quint64 m_storeCount = 0;

private:
    std::optional<V> m_value;
    std::optional<V> m_previous;
};

template<typename V>
class TypedProvider : public ProviderBase
{
public:
    using Value = V;
    using ProviderBase::ProviderBase;
};

// A fixed value put in place of a provider (overrideWithValue).
template<typename V>
class ConstantElement final : public TypedElement<V>
{
public:
    ConstantElement(ProviderContainer &container, const ProviderBase &provider, V value)
        : TypedElement<V>(container, provider), m_value(std::move(value)) {}
protected:
    void build(Ref &) override { this->store(m_value); }
private:
    V m_value;
};

// ---- plain values

template<typename T>
class Provider final : public TypedProvider<T>
{
public:
    using Create = std::function<T(Ref &)>;
    template<typename Arg> using FamilyCreate = std::function<T(Ref &, const Arg &)>;

    Provider(QString name, Create create, bool autoDispose = false)
        : TypedProvider<T>(std::move(name), autoDispose), m_create(std::move(create)) {}

    std::unique_ptr<Element> createElement(ProviderContainer &container) const override
    {
        return std::make_unique<ProviderElement>(container, *this);
    }

private:
    class ProviderElement final : public TypedElement<T>
    {
    public:
        ProviderElement(ProviderContainer &container, const Provider &provider)
            : TypedElement<T>(container, provider), m_owner(provider) {}
    protected:
        void build(Ref &ref) override { this->store(m_owner.m_create(ref)); }
    private:
        const Provider &m_owner;
    };

    Create m_create;
};

// ---- futures

template<typename T>
class FutureElement;

template<typename T>
class FutureProvider final : public TypedProvider<AsyncValue<T>>
{
public:
    using Data = T;
    // The Ref comes by value: the coroutine outlives the build that called it. Watch before the
    // first co_await; after it, check ref.alive() before touching anything the build owned.
    using Create = std::function<QCoro::Task<T>(Ref)>;
    template<typename Arg> using FamilyCreate = std::function<QCoro::Task<T>(Ref, Arg)>;

    FutureProvider(QString name, Create create, bool autoDispose = false)
        : TypedProvider<AsyncValue<T>>(std::move(name), autoDispose), m_create(std::move(create)) {}

    std::unique_ptr<Element> createElement(ProviderContainer &container) const override
    {
        return std::make_unique<FutureElement<T>>(container, *this, m_create);
    }

private:
    Create m_create;
};

template<typename T>
class FutureElement final : public TypedElement<AsyncValue<T>>
{
public:
    FutureElement(ProviderContainer &container, const ProviderBase &provider, typename FutureProvider<T>::Create create)
        : TypedElement<AsyncValue<T>>(container, provider),
          m_create(std::make_shared<const typename FutureProvider<T>::Create>(std::move(create))) {}

    // Resumes the awaiting coroutine once the value is data or error.
    struct Settled
    {
        FutureElement &element;
        bool await_ready() const { return !element.current().isLoading(); }
        void await_suspend(std::coroutine_handle<> handle) { element.m_waiters.push_back(handle); }
        void await_resume() const {}
    };
    Settled settled() { return Settled{*this}; }

protected:
    void build(Ref &ref) override
    {
        const AsyncValue<T> *last = this->peek();
        this->store(last ? last->reloading() : AsyncValue<T>());
        ++this->m_inBuild;
        try {
            // The body's captures live in the function object: the read keeps it while it runs, so
            // a body that resumes after this element went still finds them.
            const std::shared_ptr<const typename FutureProvider<T>::Create> body = m_create;
            run(body, (*body)(ref), ref.alive());
        } catch (...) {
            this->store(AsyncValue<T>::error(std::current_exception()));
        }
        --this->m_inBuild;
    }

private:
    QCoro::Task<> run(std::shared_ptr<const typename FutureProvider<T>::Create> body, QCoro::Task<T> task, common::LifetimeToken alive)
    {
        (void)body;   // held until the task ends
        std::optional<AsyncValue<T>> outcome;
        try {
            outcome = AsyncValue<T>::data(co_await std::move(task));
        } catch (...) {
            const AsyncValue<T> *last = alive.expired() ? nullptr : this->peek();
            outcome = AsyncValue<T>::error(std::current_exception(),
                                           last && last->valueOrNull() ? std::optional<T>(*last->valueOrNull()) : std::nullopt);
        }
        if (alive.expired())
            co_return;   // rebuilt or disposed meanwhile: this answer is stale
        if (this->m_inBuild > 0) {
            this->store(std::move(*outcome));   // answered at once: afterBuild wakes the waiters
            co_return;
        }
        const auto waiters = std::exchange(m_waiters, {});   // publishing may dispose this element
        this->storeAndPublish(std::move(*outcome));
        for (std::coroutine_handle<> waiter : waiters)
            waiter.resume();
    }

    bool isAwaited() const override { return !m_waiters.empty(); }

    void afterBuild() override
    {
        if (this->peek()->isLoading())
            return;
        for (std::coroutine_handle<> waiter : std::exchange(m_waiters, {}))
            waiter.resume();
    }

    std::shared_ptr<const typename FutureProvider<T>::Create> m_create;
    std::vector<std::coroutine_handle<>> m_waiters;
};

// Gives a future provider a value its writer knows, in place of reading it anew, when it holds
// settled data: a read in flight, or one that failed, would land over it or tell nothing. The
// change works on a copy; false, and nothing published, when it or the provider declines: the
// writer invalidates instead.
template<typename T>
bool replaceSettledData(ProviderContainer &container, const FutureProvider<T> &provider,
                        const std::function<bool(std::type_identity_t<T> &)> &change)
{
    if (!container.holds(provider))
        return false;
    auto *element = dynamic_cast<FutureElement<T> *>(&container.element(provider));
    const AsyncValue<T> *held = element ? element->peek() : nullptr;
    if (!held || !held->hasData())
        return false;
    T value = *held->valueOrNull();
    if (!change(value))
        return false;
    element->storeAndPublish(AsyncValue<T>::data(std::move(value)));
    return true;
}

// ---- streams

// What a stream provider's body emits into; emitting after a rebuild or disposal does nothing.
template<typename T>
class Emitter
{
public:
    Emitter(TypedElement<AsyncValue<T>> &element, common::LifetimeToken alive) : m_element(&element), m_alive(std::move(alive)) {}
    void send(T value) const
    {
        if (!m_alive.expired())
            m_element->storeAndPublish(AsyncValue<T>::data(std::move(value)));
    }
    void fail(std::exception_ptr error) const
    {
        if (m_alive.expired())
            return;
        const AsyncValue<T> *last = m_element->peek();
        m_element->storeAndPublish(AsyncValue<T>::error(
            error, last && last->valueOrNull() ? std::optional<T>(*last->valueOrNull()) : std::nullopt));
    }
private:
    TypedElement<AsyncValue<T>> *m_element;
    common::LifetimeToken m_alive;
};

template<typename T>
class StreamProvider final : public TypedProvider<AsyncValue<T>>
{
public:
    // The body subscribes to its source, emits into the emitter, and unsubscribes in ref.onDispose.
    using Create = std::function<void(Ref &, Emitter<T>)>;
    template<typename Arg> using FamilyCreate = std::function<void(Ref &, Emitter<T>, const Arg &)>;

    StreamProvider(QString name, Create create, bool autoDispose = false)
        : TypedProvider<AsyncValue<T>>(std::move(name), autoDispose), m_create(std::move(create)) {}

    std::unique_ptr<Element> createElement(ProviderContainer &container) const override
    {
        return std::make_unique<StreamElement>(container, *this);
    }

private:
    class StreamElement final : public TypedElement<AsyncValue<T>>
    {
    public:
        StreamElement(ProviderContainer &container, const StreamProvider &provider)
            : TypedElement<AsyncValue<T>>(container, provider), m_owner(provider) {}
    protected:
        void build(Ref &ref) override
        {
            const AsyncValue<T> *last = this->peek();
            this->store(last ? last->reloading() : AsyncValue<T>());
            ++this->m_inBuild;
            try {
                m_owner.m_create(ref, Emitter<T>(*this, ref.alive()));
            } catch (...) {
                Emitter<T>(*this, ref.alive()).fail(std::current_exception());
            }
            --this->m_inBuild;
        }
    private:
        const StreamProvider &m_owner;
    };

    Create m_create;
};

// ---- notifiers

// A notifier owns its state: build() gives the first one, setState publishes a new one.
// Every setState reaches the listeners; a notifier that wants no news compares first.
template<typename S>
class Notifier
{
public:
    using State = S;
    virtual ~Notifier() = default;
    virtual S build() = 0;
    [[nodiscard]] const S &state() const { return *m_element->peek(); }
    void setState(S state) { m_element->storeAndPublish(std::move(state)); }

protected:
    [[nodiscard]] Ref &ref() { return *m_ref; }

private:
    template<typename N> friend class NotifierProvider;
    TypedElement<S> *m_element = nullptr;
    std::optional<Ref> m_ref;
};

template<typename N>
class NotifierProvider final : public TypedProvider<typename N::State>
{
public:
    using State = typename N::State;
    using Create = std::function<std::unique_ptr<N>()>;

    explicit NotifierProvider(QString name, Create create = [] { return std::make_unique<N>(); }, bool autoDispose = false)
        : TypedProvider<State>(std::move(name), autoDispose), m_create(std::move(create)) {}

    std::unique_ptr<Element> createElement(ProviderContainer &container) const override
    {
        return std::make_unique<NotifierElement>(container, *this);
    }

    // The notifier itself, for its operations; built if need be.
    N &notifier(ProviderContainer &container) const
    {
        auto &element = static_cast<NotifierElement &>(container.element(*this));
        element.current();
        return *element.m_notifier;
    }

private:
    class NotifierElement final : public TypedElement<State>
    {
    public:
        NotifierElement(ProviderContainer &container, const NotifierProvider &provider)
            : TypedElement<State>(container, provider), m_owner(provider) {}
        // A notifier's disposers close what the notifier holds (its stream, its timers): they run
        // while it is still there, not in the base's destructor after it has gone.
        ~NotifierElement() override { this->tearDown(); }
        std::unique_ptr<N> m_notifier;
    protected:
        void build(Ref &ref) override
        {
            m_notifier = m_owner.m_create();
            m_notifier->m_element = this;
            m_notifier->m_ref.emplace(ref);
            ++this->m_inBuild;
            const quint64 before = this->m_storeCount;
            State initial = m_notifier->build();
            if (this->m_storeCount == before)   // a state set while building (a quick load) wins
                this->store(std::move(initial));
            --this->m_inBuild;
        }
    private:
        const NotifierProvider &m_owner;
    };

    Create m_create;
};

// ---- families

// One provider per argument value; arguments are compared as values, so a key made anew with
// equal fields finds the same member. Members live as long as the family.
template<typename P, typename Arg>
class Family final : public ProviderGroup
{
public:
    using Member = P;
    using MemberFactory = std::function<std::unique_ptr<P>(const QString &name, const Arg &arg)>;

    Family(QString name, MemberFactory factory, bool autoDispose = false)
        : m_name(std::move(name)), m_factory(std::move(factory)), m_autoDispose(autoDispose) {}

    const P &operator()(const Arg &arg) const
    {
        auto it = m_members.find(arg);
        if (it == m_members.end())
            it = m_members.emplace(arg, m_factory(m_name, arg)).first;
        return *it->second;
    }
    [[nodiscard]] std::vector<const ProviderBase *> members() const override
    {
        std::vector<const ProviderBase *> result;
        for (const auto &[arg, member] : m_members)
            result.push_back(member.get());
        return result;
    }
    [[nodiscard]] bool autoDispose() const { return m_autoDispose; }

private:
    QString m_name;
    MemberFactory m_factory;
    bool m_autoDispose;
    mutable std::map<Arg, std::unique_ptr<P>> m_members;
};

template<typename T, typename Arg>
Family<FutureProvider<T>, Arg> futureFamily(QString name, typename FutureProvider<T>::template FamilyCreate<Arg> create,
                                            bool autoDispose = false)
{
    return Family<FutureProvider<T>, Arg>(std::move(name), [create, autoDispose](const QString &n, const Arg &arg) {
        return std::make_unique<FutureProvider<T>>(n, [create, arg](Ref ref) { return create(ref, arg); }, autoDispose);
    }, autoDispose);
}

template<typename T, typename Arg>
Family<Provider<T>, Arg> valueFamily(QString name, typename Provider<T>::template FamilyCreate<Arg> create,
                                     bool autoDispose = false)
{
    return Family<Provider<T>, Arg>(std::move(name), [create, autoDispose](const QString &n, const Arg &arg) {
        return std::make_unique<Provider<T>>(n, [create, arg](Ref &ref) { return create(ref, arg); }, autoDispose);
    }, autoDispose);
}

template<typename T, typename Arg>
Family<StreamProvider<T>, Arg> streamFamily(QString name, typename StreamProvider<T>::template FamilyCreate<Arg> create,
                                            bool autoDispose = false)
{
    return Family<StreamProvider<T>, Arg>(std::move(name), [create, autoDispose](const QString &n, const Arg &arg) {
        return std::make_unique<StreamProvider<T>>(n, [create, arg](Ref &ref, Emitter<T> out) { create(ref, out, arg); },
                                                   autoDispose);
    }, autoDispose);
}

// ---- the container's and Ref's typed operations

template<typename P>
auto ProviderContainer::read(const P &provider)
{
    using V = typename P::Value;
    return V(static_cast<TypedElement<V> &>(element(provider)).current());
}

template<typename P, typename F>
Subscription ProviderContainer::listen(const P &provider, F listener, bool fireImmediately)
{
    using V = typename P::Value;
    auto &typed = static_cast<TypedElement<V> &>(element(provider));
    typed.current();
    const quint64 id = typed.addListener([&typed, listener] { listener(typed.previous(), typed.current()); });
    if (fireImmediately)
        listener(static_cast<const V *>(nullptr), typed.current());
    return Subscription(*this, provider, id);
}

template<typename P>
void ProviderContainer::overrideWithValue(const P &provider, typename P::Value value)
{
    m_overrides[&provider] = [&provider, value = std::move(value)](ProviderContainer &container) {
        return std::make_unique<ConstantElement<typename P::Value>>(container, provider, value);
    };
}

template<typename P>
auto Ref::watch(const P &provider) const
{
    using V = typename P::Value;
    auto &typed = static_cast<TypedElement<V> &>(m_container->element(provider));
    m_element->addDependency(typed);
    return V(typed.current());
}

template<typename P>
auto Ref::read(const P &provider) const
{
    return m_container->read(provider);
}

// Waits for a future provider's data; its error is rethrown.
template<typename T>
QCoro::Task<T> futureOf(ProviderContainer &container, const FutureProvider<T> &provider)
{
    for (;;) {
        auto &element = static_cast<FutureElement<T> &>(container.element(provider));
        const AsyncValue<T> value = element.current();
        if (!value.isLoading())
            co_return value.value();
        co_await element.settled();
    }
}

// The same from inside a provider's body: the future becomes a dependency.
template<typename T>
QCoro::Task<T> watchFuture(Ref ref, const FutureProvider<T> &provider)
{
    ref.watch(provider);
    co_return co_await futureOf(ref.container(), provider);
}

} // namespace brevadine::app

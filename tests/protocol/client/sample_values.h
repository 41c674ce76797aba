// tests/protocol/client/sample_values.h: a value of every argument and result type, different
// for each position of a parameter, so a value sent under the wrong key shows.
#pragma once

#include "protocol/records.h"

#include <QString>

namespace brevadine::protocol::testing {

// The records whose default leaves a required nested record empty.
template<typename T> void fillRequired(T &) {}
inline void fillRequired(NewProjectRequest &request) { request.authorProfile = Indirect<AuthorProfile>(AuthorProfile{}); }
inline void fillRequired(NewBookRequest &request) { request.project = Indirect<Project>(Project{}); }
inline void fillRequired(CreativeReviewThread &thread) { thread.target = Indirect<CreativeTarget>(CreativeTarget{}); }
inline void fillRequired(CreativeRevision &revision) { revision.target = Indirect<CreativeTarget>(CreativeTarget{}); }

template<typename T> struct Sample
{
    // Records and enumerations: a default record, its required nested records filled; an
    // enumeration its first value.
    static T make(int)
    {
        T value{};
        fillRequired(value);
        return value;
    }
};

template<typename T> T sample(int position) { return Sample<T>::make(position); }

template<> struct Sample<QString>
{
    static QString make(int position) { return QStringLiteral("text %1").arg(position); }
};
template<> struct Sample<qint64>
{
    static qint64 make(int position) { return 100 + position; }
};
template<> struct Sample<double>
{
    static double make(int position) { return position + 0.5; }
};
template<> struct Sample<bool>
{
    static bool make(int position) { return position % 2 == 1; }
};
template<> struct Sample<Uuid>
{
    static Uuid make(int position)
    {
        return Uuid::parse(QStringLiteral("00000000-0000-4000-8000-%1").arg(position, 12, 10, QLatin1Char('0')));
    }
};
template<> struct Sample<Timestamp>
{
    static Timestamp make(int position)
    {
        return Timestamp::fromMicrosecondsSinceEpoch(1'767'225'600'000'000 + position * 1'000'001);
    }
};
template<> struct Sample<QByteArray>
{
    static QByteArray make(int position) { return QByteArray("\x00\xff", 2) + char(position); }
};
template<> struct Sample<StringMap>
{
    static StringMap make(int position)
    {
        StringMap map;
        map.insert(QStringLiteral("key %1").arg(position), QStringLiteral("value %1").arg(position));
        return map;
    }
};
template<> struct Sample<IntPair>
{
    static IntPair make(int position) { return IntPair{position, position + 1}; }
};
template<typename E> struct Sample<std::vector<E>>
{
    static std::vector<E> make(int position) { return {sample<E>(position)}; }
};
template<typename E> struct Sample<RecordList<E>>
{
    static RecordList<E> make(int position) { return RecordList<E>({sample<E>(position)}); }
};
template<typename T> struct Sample<std::optional<T>>
{
    static std::optional<T> make(int position) { return sample<T>(position); }
};

} // namespace brevadine::protocol::testing

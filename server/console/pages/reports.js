// Overview and Progression pages.
'use strict';

addPage('overview', async (main) => {
  const { days } = await api('overview?' + filterQuery());
  const labels = days.map((d) => d.day);
  main.append(el('h2', {}, 'Overview'));
  lineChart(main, labels, [
    { label: 'Active devices', data: days.map((d) => d.activeDevices), borderColor: '#36c' },
    { label: 'New devices', data: days.map((d) => d.newDevices), borderColor: '#3a3' },
    { label: 'Sessions', data: days.map((d) => d.sessions), borderColor: '#c63' },
  ]);
  lineChart(main, labels, [
    { label: 'Play time (minutes)', data: days.map((d) => Math.round(d.playSeconds / 60)), backgroundColor: '#96c' },
  ], 'bar');
  sortableTable(main, [
    { key: 'day', title: 'Day' }, { key: 'activeDevices', title: 'Active devices' },
    { key: 'newDevices', title: 'New devices' }, { key: 'sessions', title: 'Sessions' },
    { key: 'playSeconds', title: 'Play time (s)' }, { key: 'events', title: 'Events' },
  ], days).id = 'overview-table';
});

addPage('progression', async (main) => {
  const { levels, stopLevel } = await api('progression?' + filterQuery());
  main.append(el('h2', {}, 'Progression'));
  main.append(el('p', { id: 'stop-level' },
    stopLevel ? `Most players stop at level ${stopLevel}.` : 'No level events yet.'));
  lineChart(main, levels.map((l) => 'Level ' + l.level), [
    { label: 'Players reaching the level', data: levels.map((l) => l.reached),
      backgroundColor: levels.map((l) => (l.level === stopLevel ? '#d33' : '#69c')) },
    { label: 'Starts', data: levels.map((l) => l.starts), backgroundColor: '#bbb' },
  ], 'bar');
  const pct = (v) => (100 * v).toFixed(1) + ' %';
  sortableTable(main, [
    { key: 'level', title: 'Level' }, { key: 'starts', title: 'Starts' }, { key: 'wins', title: 'Wins' },
    { key: 'losses', title: 'Losses' }, { key: 'quits', title: 'Quits' },
    { key: 'winRate', title: 'Win rate', format: pct },
    { key: 'medianSeconds', title: 'Median s' }, { key: 'p90Seconds', title: 'P90 s' },
    { key: 'reached', title: 'Reached' }, { key: 'stoppedHere', title: 'Stopped here' },
  ], levels, (r) => (r.level === stopLevel ? 'stop' : '')).id = 'progression-table';
});

// Rows of {day, key, value} as one dataset per key over the sorted days.
function pivot(rows, keyOf, valueOf) {
  const days = [...new Set(rows.map((r) => r.day))].sort();
  const keys = [...new Set(rows.map(keyOf))];
  const palette = ['#36c', '#c63', '#3a3', '#96c', '#c36', '#999', '#6cc', '#cc3'];
  return {
    labels: days,
    datasets: keys.map((k, i) => ({
      label: k, backgroundColor: palette[i % palette.length], borderColor: palette[i % palette.length],
      data: days.map((d) => rows.filter((r) => r.day === d && keyOf(r) === k).reduce((s, r) => s + valueOf(r), 0)),
    })),
  };
}

addPage('economy', async (main) => {
  const { perDay, sources } = await api('economy?' + filterQuery());
  main.append(el('h2', {}, 'Economy'));
  const chart = pivot(perDay, (r) => `${r.currency} ${r.flow}`, (r) => r.amount);
  lineChart(main, chart.labels, chart.datasets, 'bar');
  sortableTable(main, [
    { key: 'currency', title: 'Currency' }, { key: 'flow', title: 'Flow' }, { key: 'source', title: 'Source / sink' },
    { key: 'amount', title: 'Amount' }, { key: 'events', title: 'Events' },
  ], sources).id = 'economy-table';
});

const AD_TYPES = { 1: 'interstitial', 2: 'videoReward', 3: 'banner', 4: 'interstitialReward', 5: 'native',
  6: 'appOpenAd', 7: 'collapsibleBanner', 8: 'MREC', 9: 'offerWall' };

addPage('ads', async (main) => {
  const { perDay, placements, networks } = await api('ads?' + filterQuery());
  main.append(el('h2', {}, 'Ads'));
  const labels = perDay.map((d) => d.day);
  lineChart(main, labels, [
    { label: 'Impressions', data: perDay.map((d) => d.impressions), backgroundColor: '#36c' },
    { label: 'Shows', data: perDay.map((d) => d.shows), backgroundColor: '#3a3' },
    { label: 'Clicks', data: perDay.map((d) => d.clicks), backgroundColor: '#c63' },
  ], 'bar');
  lineChart(main, labels, [
    { label: 'Revenue', data: perDay.map((d) => d.revenue), borderColor: '#96c' },
  ]);
  main.append(el('h3', {}, 'By placement and format'));
  sortableTable(main, [
    { key: 'placement', title: 'Placement' }, { key: 'adType', title: 'Format', format: (t) => AD_TYPES[t] || t },
    { key: 'shows', title: 'Shows' }, { key: 'clicks', title: 'Clicks' }, { key: 'views', title: 'Views' },
  ], placements).id = 'placements-table';
  main.append(el('h3', {}, 'By network'));
  sortableTable(main, [
    { key: 'network', title: 'Network' }, { key: 'adSource', title: 'Source' }, { key: 'adType', title: 'Format' },
    { key: 'impressions', title: 'Impressions' }, { key: 'revenue', title: 'Revenue', format: (v) => v.toFixed(4) },
  ], networks).id = 'networks-table';
});
